#!/usr/bin/env bash
# Writes the message template of every text a player reads to $2 (po/longdraw.pot by default): the
# literals of the game's code under the translation helpers (src/engine/i18n/Translate.h) and the designer
# texts of the scenes and templates (scene-texts.py). Usage: extract.sh SOURCE_DIR [OUTPUT]
set -euo pipefail
source_dir=${1:?the source folder}
output=${2:-$source_dir/po/longdraw.pot}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$source_dir"
find src app -name '*.cpp' -o -name '*.h' | LC_ALL=C sort > "$work/files"
xgettext --language=C++ --from-code=UTF-8 --files-from="$work/files" --output="$work/code.pot" \
  --keyword --keyword=tr --keyword=trc:1c,2 --keyword=trn:1,2 --keyword=trLater --keyword=trcLater:1c,2 \
  --add-comments=TRANSLATORS: --sort-by-file --omit-header
python3 po/scene-texts.py assets > "$work/scenes.pot"
{
  printf '# The texts a player reads in Long Draw.\n# This file is distributed under the same license as Long Draw.\n'
  printf '#\n#, fuzzy\nmsgid ""\nmsgstr ""\n"Project-Id-Version: longdraw\\n"\n"MIME-Version: 1.0\\n"\n'
  printf '"Content-Type: text/plain; charset=UTF-8\\n"\n"Content-Transfer-Encoding: 8bit\\n"\n'
  printf '"Plural-Forms: nplurals=INTEGER; plural=EXPRESSION;\\n"\n\n'
} > "$work/header.pot"
msgcat --use-first --sort-by-file "$work/header.pot" "$work/scenes.pot" "$work/code.pot" --output="$output"
