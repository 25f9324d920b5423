#!/usr/bin/env bash
# Fails when the committed template is not what the sources give now, or when a language's catalog
# misses a text, keeps a fuzzy or stale one, or drops or renames a {placeholder} of its English.
set -euo pipefail
source_dir=${1:?the source folder}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$source_dir/po/extract.sh" "$source_dir" "$work/fresh.pot"
# Where a text is in the sources moves with every edit; what the texts are may not change unnoticed.
msgcat --no-location "$source_dir/po/longdraw.pot" --output="$work/committed.pot"
msgcat --no-location "$work/fresh.pot" --output="$work/fresh-texts.pot"
if ! diff -u "$work/committed.pot" "$work/fresh-texts.pot"; then
  echo "po/longdraw.pot is stale: run po/extract.sh and msgmerge -U each po/LANGUAGE.po" >&2
  exit 1
fi
status=0
while read -r language; do
  po=$source_dir/po/$language.po
  msgcmp "$po" "$work/fresh.pot" || { echo "$language: a text is missing or untranslated" >&2; status=1; }
  msgcmp --use-untranslated "$work/fresh.pot" "$po" || { echo "$language: a stale text" >&2; status=1; }
  stats=$(LC_ALL=C msgfmt --check --statistics -o "$work/$language.mo" "$po" 2>&1)
  case $stats in
    *fuzzy* | *untranslated*) echo "$language: $stats" >&2; status=1 ;;
  esac
  if [ -n "$(msgattrib --only-obsolete "$po")" ]; then echo "$language: obsolete entries left" >&2; status=1; fi
  python3 - "$po" <<'PY' || status=1
import re, subprocess, sys
po = sys.argv[1]
# One entry per paragraph of msgcat's unwrapped output: its English and every form of its translation.
text = subprocess.run(["msgcat", "--no-wrap", "--no-location", po], capture_output=True, text=True, check=True).stdout
bad = 0
for entry in text.split("\n\n"):
    english = re.findall(r'^msgid(?:_plural)? "(.*)"$', entry, re.M)
    forms = re.findall(r'^msgstr(?:\[\d\])? "(.*)"$', entry, re.M)
    wanted = sorted(set(re.findall(r"\{\w+\}", "".join(english[:1]))))
    for form in forms:
        if english and english[0] and sorted(set(re.findall(r"\{\w+\}", form))) != wanted:
            print(f"{po}: \"{form}\" does not keep the placeholders {wanted} of \"{english[0]}\"", file=sys.stderr)
            bad = 1
sys.exit(bad)
PY
done < "$source_dir/po/LINGUAS"
exit $status
