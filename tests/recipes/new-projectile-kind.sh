#!/usr/bin/env bash
# Adds a projectile kind to a copy of the sources by CONTRIBUTING's recipe alone, builds the duel tests and
# runs the new kind's rows: it must hit a figure and land on the ground, handing the turn over.
# Usage: new-projectile-kind.sh SOURCE_DIR WORK_DIR [extra cmake arguments]
set -euo pipefail
source_dir=$1
work=$2
shift 2
copy=$work/src
rm -rf "$copy"
mkdir -p "$copy"
(cd "$source_dir" && git ls-files -z | xargs -0 cp --parents -t "$copy")
cd "$copy"

# 1. The kind, before arrowTypeCount.
sed -i 's/, arrowTypeCount }/, Shuriken, arrowTypeCount }/' src/game/projectiles/MainLauncherController.h
# 2. Its row at the end of the weapon table.
sed -i '/{MainLauncherController::Bomb, "Bomb"/a\        {MainLauncherController::Shuriken, "Shuriken", 15, Flight::Spins, 720, true, false, false},' \
    src/game/projectiles/MasterWeaponManager.h
# 3. Its art.
cat >assets/art/shuriken.svg <<'SVG'
<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40" viewBox="0 0 40 40">
  <path d="M20 2 L24 16 L38 20 L24 24 L20 38 L16 24 L2 20 L16 16 Z" fill="#cfd6de" stroke="#2b2238" stroke-width="2"/>
  <circle cx="20" cy="20" r="3" fill="#2b2238"/>
</svg>
SVG
# 4. Its template, from the axe's, tagged after itself.
sed -e 's/"name": "Axe", "tag": "axe"/"name": "Shuriken", "tag": "shuriken"/' \
    -e 's/"arrowType": "Axe"/"arrowType": "Shuriken"/' \
    -e 's/"texture": "axe", "size": \[0.9, 0.55\]/"texture": "shuriken", "size": [0.5, 0.5]/' \
    assets/prefabs/Axe.json >assets/prefabs/Shuriken.json
# 5. Handed to the players through the weapon row.
sed -i 's/"weapons": \["Arrow", "Grenade", "Sword", "Axe", "Bomb"\]/"weapons": ["Arrow", "Grenade", "Sword", "Axe", "Bomb", "Shuriken"]/' \
    assets/scenes/Game.json
# 6. Its rows in the hit and landing tables.
sed -i -e '/^const HitCase hitCases\[\] = {/a\    {"Shuriken", "Torso", 15, false},' \
    -e '/^const LandingCase landingCases\[\] = {/a\    {"Shuriken", "shuriken", true, 0},' \
    tests/game/duel/HitsTest.cpp

for step in 'Shuriken, arrowTypeCount' '"Shuriken", 15' ; do
    grep -rq "$step" src/game/projectiles || { echo "the recipe's step did not apply: $step" >&2; exit 1; }
done
grep -q '"Shuriken"' assets/scenes/Game.json && grep -q '"Shuriken", "shuriken"' tests/game/duel/HitsTest.cpp &&
    grep -q '"Shuriken", "Torso"' tests/game/duel/HitsTest.cpp || { echo "the recipe's steps did not apply" >&2; exit 1; }

cmake -S . -B build -G Ninja -DLONGDRAW_BENCH=OFF "$@" >/dev/null
cmake --build build --target duel_tests -j "$(( $(nproc) < 8 ? $(nproc) : 8 ))"
build/bin/duel_tests --gtest_filter='*Shuriken*' --gtest_brief=1 | tee "$work/result.txt"
# Both rows ran: one hit and one landing.
test "$(grep -c 'Shuriken' <(build/bin/duel_tests --gtest_list_tests --gtest_filter='*Shuriken*'))" -eq 2
