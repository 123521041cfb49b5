#!/usr/bin/env bash
# Checks cxf3-names against an independent reading of the same files: xmllint's XPath over the
# Object elements of the CxF3 core namespace, matched by local name and namespace URI (no
# prefix), each Name read whole with string(). cxf3-names escapes backslashes, line feeds and
# carriage returns (\\, \n, \r) to keep each name on one line (an empty name is an empty line):
# so are xmllint's values here. string() expands references to declared entities, which the import
# does not (it reads a Name's first text node): a fixture with such references carries its expected
# names beside it (NAME.names), and xmllint only has to read it. A file that libxml2 refuses by its
# guard against entity amplification, which the import does not apply (see the README), carries the
# names the import reads beside it (NAME.deviation): xmllint must still refuse it.
#   cxf3-names-check.sh TOOL FIXTURE_FOLDER
set -u
tool="$1"
fixtures="$2"
core="http://colorexchangeformat.com/CxF3-core"
objects="//*[local-name()='Object' and namespace-uri()='$core']/@Name"
max_names=100000
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# The names xmllint reads, one per line; fails when xmllint cannot parse.
independent_names() {
    local file="$1" count i value
    count="$(xmllint --xpath "count($objects)" "$file" 2>/dev/null)" || return 1
    for ((i = 1; i <= count; i++)); do
        # xmllint ends the value with a newline; the x keeps trailing newlines of the value itself.
        value="$(xmllint --xpath "string(($objects)[$i])" "$file" 2>/dev/null; printf x)"
        value="${value%$'\n'x}"
        value="${value//\\/\\\\}"
        value="${value//$'\n'/\\n}"
        value="${value//$'\r'/\\r}"
        printf '%s\n' "$value"
    done
    return 0
}

# Runs the tool; expects either the given names on stdout, or (no names file) a refusal.
expect() {
    local label="$1" file="$2" expected="${3:-}" status before="$failures"
    "$tool" "$file" > "$work/out" 2> "$work/err"
    status=$?
    if [ -n "$expected" ]; then
        [ "$status" -eq 0 ] || fail "$label: exit $status ($(cat "$work/err"))"
        cmp -s "$work/out" "$expected" || fail "$label: names differ: $(diff "$expected" "$work/out" | head -5)"
    else
        [ "$status" -eq 1 ] || fail "$label: refusal expected, exit $status"
        [ -s "$work/out" ] && fail "$label: a refused file printed names"
        [ -s "$work/err" ] || fail "$label: no reason on stderr"
    fi
    [ "$failures" -eq "$before" ] && echo "PASS: $label"
}

for file in "$fixtures"/*.cxf; do
    label="$(basename "$file")"
    deviation="${file%.cxf}.deviation"
    if independent_names "$file" > "$work/expected"; then
        if [ -f "$deviation" ]; then
            fail "$label: libxml2 reads it, but it is kept as a deviation"
            continue
        fi
        if [ -f "${file%.cxf}.names" ]; then
            cp "${file%.cxf}.names" "$work/expected"
            label="$label (entity references)"
        fi
        expect "$label" "$file" "$work/expected"
    elif [ -f "$deviation" ]; then
        expect "$label (libxml2 refuses: a stated deviation)" "$file" "$deviation"
    else
        expect "$label (not XML)" "$file"
    fi
done

# Escapes, as literals: a name holding line breaks keeps one line.
printf '<c:CxF xmlns:c="%s"><c:Object Name="a&#10;b"/><c:Object Name="c&#13;&#10;d\\e"/><c:Object Name="plain"/></c:CxF>' \
    "$core" > "$work/escapes.cxf"
printf '%s\n' 'a\nb' 'c\r\nd\\e' 'plain' > "$work/escapes.expected"
expect "escaped names" "$work/escapes.cxf" "$work/escapes.expected"

# The name cap: a file at the cap is read whole, one over it is refused.
generate() {
    { printf '<cx:CxF xmlns:cx="%s"><cx:Resources>' "$core"
      seq -f '<cx:Object Name="n%g"/>' 1 "$2"
      printf '</cx:Resources></cx:CxF>\n'; } > "$1"
}
generate "$work/at-cap.cxf" "$max_names"
seq -f 'n%g' 1 "$max_names" > "$work/at-cap.expected"
[ "$(xmllint --xpath "count($objects)" "$work/at-cap.cxf")" = "$max_names" ] || fail "at-cap fixture"
expect "$max_names names" "$work/at-cap.cxf" "$work/at-cap.expected"
generate "$work/over-cap.cxf" $((max_names + 1))
[ "$(xmllint --xpath "count($objects)" "$work/over-cap.cxf")" = "$((max_names + 1))" ] || fail "over-cap fixture"
expect "$((max_names + 1)) names" "$work/over-cap.cxf"

# A missing file is refused and not created.
expect "missing file" "$work/missing.cxf"
[ -e "$work/missing.cxf" ] && fail "missing file: created by the read"

echo "$failures failed"
[ "$failures" -eq 0 ]
