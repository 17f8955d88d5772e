#!/bin/bash
# Collects the interface texts of the application (app/, views/, settings/) into the two
# translation sources under resources/translations/: the English one, whose translations we
# write by hand, and the Chinese one, which stays empty because the texts are Chinese already.
# Texts that left the code stay in the files, marked vanished, so nothing written is lost;
# resources/translations/kept_texts.h lists the retired texts that must stay in force.
# Usage: scripts/update-translations.sh [source root]   (LUPDATE overrides the tool)
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"
"${LUPDATE:-lupdate}" -silent -locations none -extensions cpp,h,ui -I . \
  app views settings resources/translations/kept_texts.h \
  -ts resources/translations/Translation_en.ts resources/translations/Translation_zh.ts
