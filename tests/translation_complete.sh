#!/usr/bin/env bash
# Every text the program shows has a finished English translation: lupdate reads the sources into a
# copy of translations/vantrel_en.ts (the file in the tree is left as it is), and any text that came
# new or is unfinished there fails the test, named. A source with a text nobody translated must fail it.
#   translation_complete.sh LUPDATE SOURCE_DIR
set -euo pipefail
lupdate=$1 source_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Prints the source texts without a finished translation; false when there is one.
untranslated() { # TS_FILE SOURCE_FOLDER...
  local ts=$1
  shift
  "$lupdate" -silent -no-obsolete -locations none -extensions cpp,h "$@" -ts "$ts" > /dev/null
  python3 - "$ts" <<'PY'
import sys
import xml.etree.ElementTree as ET
def finished(translation):
    forms = translation.findall("numerusform")
    texts = [f.text or "" for f in forms] if forms else [translation.text or ""]
    return translation.get("type") != "unfinished" and all(t.strip() for t in texts)
missing = [m.findtext("source") for m in ET.parse(sys.argv[1]).iter("message") if not finished(m.find("translation"))]
for source in missing:
    print("no English:", repr(source))
sys.exit(1 if missing else 0)
PY
}

sources=("$source_dir/src/core" "$source_dir/src/gui" "$source_dir/src/cli")

# The check itself: a text added to the sources without its English is found.
mkdir -p "$work/extra"
printf '#include "text/Translate.h"\nQString Added() { return Ui::tr("一句没有翻译的话"); }\n' > "$work/extra/Added.cpp"
cp "$source_dir/translations/vantrel_en.ts" "$work/check.ts"
if untranslated "$work/check.ts" "${sources[@]}" "$work/extra" > "$work/check.out"; then
  echo "FAIL: a text without English was not found"; exit 1
fi
grep -q '一句没有翻译的话' "$work/check.out" || { echo "FAIL: the untranslated text not named"; cat "$work/check.out"; exit 1; }

cp "$source_dir/translations/vantrel_en.ts" "$work/vantrel_en.ts"
if ! untranslated "$work/vantrel_en.ts" "${sources[@]}"; then
  echo "FAIL: texts without English (add them to translations/english.py and run translations/fill.py)"
  exit 1
fi
echo "translation complete"
