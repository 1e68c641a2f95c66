#!/usr/bin/env bash
# Fails when src/ calls a number reader or writer that follows the C locale or
# a stream's locale: numbers in files and boxes go through ui/number_text.h or
# std::from_chars/to_chars, so a French locale cannot turn "49.96" into 49.
set -uo pipefail
src=${1:-"$(dirname "$0")/../src"}
motif='\b(std::)?(strto(d|f|ld|l|ul|ll|ull|imax|umax)|ato(f|i|l|ll)|sto(d|f|ld|i|l|ll|ul|ull)|v?s?f?scanf)[[:space:]]*\('
motif+='|\.to(Double|Float)[[:space:]]*\('
motif+='|printf[[:space:]]*\([^;]*%[-+ #0-9.*]*[fFeEgGaA]'
motif+='|\bimbue[[:space:]]*\('
trouves=$(grep -rnE --include='*.cpp' --include='*.h' --include='*.inc' "$motif" "$src")
if [[ -n "$trouves" ]]; then
  echo "Locale-dependent number calls in src/ (use ui::valeur_nombre / ui::texte_nombre):"
  echo "$trouves"
  exit 1
fi
echo "no locale-dependent number call in $src"
