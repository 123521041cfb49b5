#!/usr/bin/env bash
# Writes seeds near the input cap of an XML fuzz target into FOLDER: libFuzzer grows inputs only
# slowly from the small committed seeds, so without them a run of seconds never reaches the sizes at
# which entities, attribute lists and trees cost more than their text.
#   tools/fuzz-large-seeds.sh cxfnames|palettefile FOLDER
# Each seed stays below the target's cap (run-fuzz.sh's -max_len); other targets get none.
set -euo pipefail
name="$1"
folder="$2"
mkdir -p "$folder"

# A document type `root` with `count` entities in chains of ten (each refers to the one before it,
# within libxml2's nesting limit), a quarter as many parameter entities that declare one more each
# and defaults for attributes of `element`, then the start tag `open` and `body` repeated `objects`
# times (%d: the object's number).
entities() {
    local root="$1" element="$2" open="$3" count="$4" objects="$5" body="$6"
    awk -v root="$root" -v element="$element" -v open="$open" -v count="$count" -v objects="$objects" \
        -v body="$body" 'BEGIN {
        pad = sprintf("%120s", ""); gsub(/ /, "x", pad)
        printf "<!DOCTYPE %s [\n", root
        for (i = 0; i < count; ++i)
            if (i % 10 == 0)
                printf "<!ENTITY e%d \"%s\">\n", i, pad
            else
                printf "<!ENTITY e%d \"&e%d;%s\">\n", i, i - 1, pad
        for (i = 0; i < count / 4; ++i)
            printf "<!ENTITY %% p%d \"<!ENTITY q%d &#39;&#38;e%d;&#39;>\"> %%p%d;\n", i, i, i, i
        printf "<!ATTLIST %s Name CDATA \"defaulted\" kind CDATA #FIXED \"spot\">\n]>%s\n", element, open
        for (i = 0; i < objects; ++i)
            printf body "\n", i
    }'
}

# `count` copies of `body`, its %s standing for `attributes` - 1 attributes.
attributes() {
    local count="$1" attributes="$2" body="$3"
    awk -v count="$count" -v attributes="$attributes" -v body="$body" 'BEGIN {
        for (a = 1; a < attributes; ++a)
            list = list sprintf(" a%d=\"v%d\"", a, a)
        for (i = 0; i < count; ++i)
            printf body "\n", list
    }'
}

# `blocks` trees `depth` elements deep, then `objects` copies of `body` (%d: the object's number).
tree() {
    local blocks="$1" depth="$2" objects="$3" body="$4"
    awk -v blocks="$blocks" -v depth="$depth" -v objects="$objects" -v body="$body" 'BEGIN {
        for (d = 0; d < depth; ++d) {
            opening = opening "<g>"
            closing = closing "</g>"
        }
        for (b = 0; b < blocks; ++b)
            print opening "<leaf/>" closing
        for (i = 0; i < objects; ++i)
            printf body "\n", i
    }'
}

# `depth` nested tags, each declaring `prefixes` namespaces (p0 ... in scope), then `count` copies of
# `body` (its two %d: its number) and the closing tags.
namespaces() {
    local depth="$1" prefixes="$2" count="$3" body="$4"
    awk -v depth="$depth" -v prefixes="$prefixes" -v count="$count" -v body="$body" 'BEGIN {
        for (d = 0; d < depth; ++d) {
            printf "<g"
            for (p = 0; p < prefixes; ++p)
                printf " xmlns:p%d=\"urn:%d:%d\"", d * prefixes + p, d, p
            printf ">\n"
        }
        for (i = 0; i < count; ++i)
            printf body "\n", i, i
        for (d = 0; d < depth; ++d)
            printf "</g>"
        print ""
    }'
}

core="http://colorexchangeformat.com/CxF3-core"
chip='<chip row="%d" col="0"><entry uuid-of-collection="{a1000000-0000-0000-0000-0000000000a1}" '\
'page-index="3" row-index="2" color-code="B-2"/></chip>'

case "$name" in
cxfnames)
    {
        entities cc:CxF cc:Object "<cc:CxF xmlns:cc=\"$core\">" 4000 2000 \
            '<cc:Object Name="n%d &e3999;"><cc:Description>&e12;</cc:Description></cc:Object>'
        echo "</cc:CxF>"
    } >"$folder/large-entities.cxf"
    {
        echo "<cc:CxF xmlns:cc=\"$core\"><cc:Resources>"
        tree 300 200 7000 '<cc:Object ObjectType="Standard" Name="n%d"><cc:ColorValues/></cc:Object>'
        echo "</cc:Resources></cc:CxF>"
    } >"$folder/large-tree.cxf"
    {
        echo "<cc:CxF xmlns:cc=\"$core\">"
        attributes 350 256 '<cc:Object Name="n"%s/>'
        echo "</cc:CxF>"
    } >"$folder/large-attributes.cxf"
    # Namespaces up to the cap in scope (63 and the core one) with elements of the outermost prefix
    # below them, then 900 elements of an undeclared prefix (each an error, under that cap).
    {
        echo "<cc:CxF xmlns:cc=\"$core\">"
        namespaces 7 9 9000 '<p0:a p62:b="%d"/><cc:Object Name="n%d"/>'
        printf '<u:c/>%.0s' $(seq 900)
        echo "</cc:CxF>"
    } >"$folder/large-namespaces.cxf"
    ;;
palettefile)
    {
        entities velk-palette chip '<velk-palette version="3.0" system="multi-collection"><chips>' 2000 200 \
            "$chip"
        echo "</chips></velk-palette>"
    } >"$folder/large-entities.palette"
    {
        echo '<velk-palette version="3.0" system="multi-collection"><description>tree</description><chips>'
        tree 300 200 240 "$chip"
        echo "</chips></velk-palette>"
    } >"$folder/large-tree.palette"
    {
        echo '<velk-palette version="3.0" system="multi-collection"><chips>'
        attributes 170 255 '<chip row="0" col="0"%s><entry color-code="B-2"/></chip>'
        echo "</chips></velk-palette>"
    } >"$folder/large-attributes.palette"
    ;;
esac
