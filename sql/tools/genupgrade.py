#!/usr/bin/env python3
"""Write the five upgrade scripts sql/upgrade/20to25.sql ... 24to25.sql.

Each script carries every table of an older release's database file (an
embedded database file of today's layout in the program folder) into the
current database. The delivered demonstration rows are replaced by the older
file's rows; for the settings, option lists, stored grid styles and loan
tables the older file's rows win over the delivered ones and keys the older
file does not have are kept. A question comes before anything is deleted.

Line kinds of the format: a blank line is skipped, a line starting with
"showmessage" is a question, any other line is one statement in which "%dir"
stands for the program folder. There are no comment lines.

Usage: python3 sql/tools/genupgrade.py (from the repository root).
"""
import os
import re

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SCHEMA = os.path.join(ROOT, "sql", "schema.sql")
OUT = os.path.join(ROOT, "sql", "upgrade")

RELEASES = [
    ("20to25", "2.0", "qxmlsd2.db"),
    ("21to25", "2.1", "qxmlsd21.db"),
    ("22to25", "2.2", "qxmlsd22.db"),
    ("23to25", "2.3", "qxmlsd23.db"),
    ("24to25", "2.4", "qxmle24.db"),
]

# Keyed settings: the older file's rows replace those with the same key.
MERGED = {"options": "[Key]", "keyvalue": "KeyId", "syscols": "F02", "rates": "TypId"}

# Columns the older releases' files lack: the pinyin initials, which the
# program fills itself once the rows are in.
DERIVED = {"HouseNamePy", "AddressPy", "BrokerPy", "LinkmanPy"}

# Tables the older releases' files lack: the telephone numbers, which the
# program writes itself for the rows copied in. They are emptied only.
DERIVED_TABLES = {"clienttel", "housetel"}


def tables():
    text = open(SCHEMA, encoding="utf-8").read()
    out = []
    for m in re.finditer(r"^create table (\w+) \((.*?)^\);", text, re.S | re.M):
        cols = []
        for line in m.group(2).splitlines():
            line = line.strip()
            if not line or line.startswith("--"):
                continue
            col = line.split()[0].rstrip(",")
            if col not in DERIVED:
                cols.append(col)
        out.append((m.group(1), cols))
    return out


def script(release, old_file):
    lines = [
        "showmessage将用旧版 %s 的数据库文件 %s 中的数据替换当前数据库中的数据:"
        "系统内置的演示房源、客户、跟进、成交、操作员、分店和公告等将被删除,"
        "系统设置与选项以旧版为准.是否继续?" % (release, old_file),
        "attach database '%%dir/%s' as old" % old_file,
    ]
    for name, cols in tables():
        if name in DERIVED_TABLES:
            lines.append("delete from %s" % name)
            continue
        col_list = ", ".join(cols)
        key = MERGED.get(name)
        if key:
            lines.append("delete from %s where %s in (select %s from old.%s)" % (name, key, key, name))
        else:
            lines.append("delete from %s" % name)
        lines.append("insert into %s (%s) select %s from old.%s" % (name, col_list, col_list, name))
    lines.append("detach database old")
    return "\n".join(lines) + "\n"


def main():
    os.makedirs(OUT, exist_ok=True)
    for base, release, old_file in RELEASES:
        with open(os.path.join(OUT, base + ".sql"), "w", encoding="utf-8", newline="\n") as f:
            f.write(script(release, old_file))


if __name__ == "__main__":
    main()
