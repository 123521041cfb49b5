#!/usr/bin/env bash
# Runs a command against a hostile data folder or settings file and checks afterwards
# that the data folder is byte-identical.
#   hostile-data.sh CASE WORK_FOLDER COMMAND...
# Sets XDG_DATA_DIRS and XDG_CONFIG_HOME below WORK_FOLDER and ZUVOSKU_EXPECT_MODULE
# ("defined" or "undefined": what start-up decides for the case). Needs ZUVOSKU_DEMO_DATA_DIR.
set -eu
case_name="$1"
work="$2"
shift 2

data="$work/data"
resources="$data/Velk Ostin/Zarnet/SQLite/Contents/Resources"
config="$work/config/Velk Ostin"
mkdir -p "$resources" "$config"
# The system-wide collection and one collection: breaking demo.db leaves no other to start with.
for file in systemwide.db demo.db; do
    cp "$ZUVOSKU_DEMO_DATA_DIR/Velk Ostin/Zarnet/SQLite/Contents/Resources/$file" "$resources/"
done
demo="$resources/demo.db"
settings="$config/zarnet.sketchup.conf"
export XDG_DATA_DIRS="$data" XDG_CONFIG_HOME="$work/config"
export ZUVOSKU_EXPECT_MODULE=defined
lock_input=""

# A statement whose rows never end, in place of a table.
endless_view() {
    sqlite3 "$1" "DROP TABLE $2; CREATE VIEW $2 AS WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL
        SELECT n + 1 FROM r) SELECT $3 FROM r;"
}

# Another process holds the exclusive lock of a database until the end of the run.
hold_lock() {
    mkfifo "$work/lock"
    sqlite3 "$1" < "$work/lock" > /dev/null &
    exec 7> "$work/lock"
    lock_input=7
    echo "BEGIN EXCLUSIVE;" >&7
    for _ in $(seq 1 100); do
        sqlite3 "$1" "PRAGMA busy_timeout = 0; SELECT COUNT(*) FROM COLLECTION;" > /dev/null 2>&1 || return 0
        sleep 0.1
    done
    echo "the lock was never taken" >&2
    exit 1
}

case "$case_name" in
    # Collection folders.
    zero-byte) : > "$demo"; ZUVOSKU_EXPECT_MODULE=undefined ;;
    zero-byte-beside) : > "$resources/empty.db" ;;
    text-file) echo "not a database, only a line of text" > "$demo"; ZUVOSKU_EXPECT_MODULE=undefined ;;
    truncated-header) truncate -s 100 "$demo"; ZUVOSKU_EXPECT_MODULE=undefined ;;
    truncated-half) truncate -s "$(($(stat -c %s "$demo") / 2))" "$demo"; ZUVOSKU_EXPECT_MODULE=undefined ;;
    truncated-copies-beside)
        head -c 100 "$demo" > "$resources/header.db"
        head -c "$(($(stat -c %s "$demo") / 2))" "$demo" > "$resources/half.db"
        head -c "$(($(stat -c %s "$demo") - 1))" "$demo" > "$resources/short.db" ;;
    missing-tables) sqlite3 "$demo" 'DROP TABLE PAGE; DROP TABLE "ROW"; DROP TABLE LOCALE; DROP TABLE THEME;' ;;
    missing-collection-table)
        sqlite3 "$demo" "DROP TABLE COLLECTION;"
        ZUVOSKU_EXPECT_MODULE=undefined ;;
    wrong-types)
        sqlite3 "$demo" "UPDATE PAGE SET PAGE_INDEX = 'x', SEGMENT = X'00FF', MOOD = 1e300;
            UPDATE \"ROW\" SET RED = 'red', GREEN = -99999999999, BLUE = NULL, ROW_INDEX = 2.5, CODE = X'00';
            UPDATE SETTING SET VALUE = X'FFFE' WHERE NAME <> 'collection.enabled';
            UPDATE LOCALE SET STRING = 42; UPDATE THEME SET ITEM_DATA = 'not an image';" ;;
    symlink-loop)
        ln -s loop-b.db "$resources/loop-a.db"
        ln -s loop-a.db "$resources/loop-b.db"
        ln -s . "$resources/self.db" ;;
    read-only-folder) chmod a-w "$resources" "$resources"/*.db ;;
    locked) hold_lock "$demo"; ZUVOSKU_EXPECT_MODULE=undefined ;;
    intact) ;;
    wal) sqlite3 "$demo" "PRAGMA journal_mode = WAL;" > /dev/null ;;
    endless-statement)
        endless_view "$demo" SETTING "1 AS ID, 1 AS COLLECTION_ID, 'n' || n AS NAME, '0' AS VALUE, 0 AS VALUE_INDEX"
        ZUVOSKU_EXPECT_MODULE=undefined ;;
    # Settings files.
    settings-garbage) printf '[[[General\n===\n%%%%%%\nHostApplicationPID\n[MyPalette\n=\n' > "$settings" ;;
    settings-binary) ruby -e 'print((0...65536).map { |i| ((i * 7919) % 256).chr }.join)' > "$settings" ;;
    settings-huge-numbers)
        printf '%s\n' '[General]' 'HostApplicationPID=999999999999999999999999999999' \
            'UuidOfLastUsedCollection={ffffffff-ffff-ffff-ffff-ffffffffffff}' '[MyPalette]' \
            '%280%2C0%29.Entry="ItemIndex({5c0f3b1e-8a42-4d7c-9e61-2b7d4f9a0c35},99999999999999999999,-1)"' \
            '%28999999999%2C-999999999%29.Entry="ItemIndex({5c0f3b1e-8a42-4d7c-9e61-2b7d4f9a0c35},1,1)"' \
            > "$settings" ;;
    settings-wrong-types)
        printf '%s\n' '[General]' 'HostApplicationPID=abc' 'UuidOfLastUsedCollection=42' '[MyPalette]' \
            '%280%2C0%29.Entry=17' '%28x%2Cy%29.Entry="ItemIndex(a,b,c)"' '%281%2C1%29.Entry=@ByteArray(\0\1)' \
            > "$settings" ;;
    *) echo "unknown case $case_name" >&2; exit 2 ;;
esac

snapshot() {
    (cd "$data" && find . -printf '%p %y %l %s %m\n' | sort && find . -type f -exec sha256sum {} + | sort)
}
before="$(snapshot)"
status=0
"$@" || status=$?
after="$(snapshot)"
if [ -n "$lock_input" ]; then
    exec 7>&-
    wait
fi
chmod -R u+w "$data"
if [ "$before" != "$after" ]; then
    echo "FAIL: the data folder changed" >&2
    diff <(echo "$before") <(echo "$after") >&2 || true
    status=1
fi
exit "$status"
