#!/usr/bin/env bash
# Fails when an #include points up the layers. Each folder of src/ has a
# rank; a file may include its own folder and folders of a lower rank only.
# Domain code (outside ui/) includes no window header of ours and no Qt
# Widgets header, so it can be tested without windows.
set -uo pipefail
cd "$(dirname "$0")/../src"
declare -A rank=(
  [platform]=0 [base]=1 [store]=2 [lang]=3 [reports]=4 [export]=4
  [masterdata]=5 [users]=6 [labels]=6 [periphery]=6 [movements]=6
  [maintenance]=6 [app]=7
)
bad=0
while IFS= read -r -d '' file; do
  own=${file%%/*}
  [ -n "${rank[$own]+x}" ] || { echo "$file: folder '$own' has no rank in scripts/check-layers.sh"; bad=1; continue; }
  domain=1
  [[ $file == */ui/* || $(basename "$file") == *main.cpp ]] && domain=0
  while IFS= read -r line; do
    target=$(sed -n 's/^#include "\([a-z]*\)\/.*/\1/p' <<<"$line")
    if [ -n "$target" ] && [ "$target" != "$own" ]; then
      if [ -z "${rank[$target]+x}" ] || [ "${rank[$target]}" -ge "${rank[$own]}" ]; then
        echo "$file: $line points up ($own -> $target)"; bad=1
      fi
    fi
    if [ $domain = 1 ]; then
      if [[ $line =~ \#include\ \"[a-z]+/ui/ ]] || [[ $line =~ \#include\ \<(QtWidgets|Qsci|QWidget|QDialog|QMainWindow|QMessageBox|QApplication|QAbstractItemView|QTableView|QLineEdit|QLabel|QPushButton|QComboBox|QCheckBox|QAction|QMenu) ]]; then
        echo "$file: $line is a window header in domain code"; bad=1
      fi
    fi
  done < <(grep -h '^#include' "$file")
done < <(find . -name '*.h' -o -name '*.cpp' | sed 's#^\./##' | tr '\n' '\0')
exit $bad
