#!/usr/bin/python3
"""Writes the workbooks that ship with agency and the ones its tests read.

  workbooks.py samples DIR    house.xls and client.xls: one header row holding
                              the column labels of the house and client tables,
                              so an import of a filled copy maps every column
  workbooks.py fixtures DIR   the test workbooks (.xls, .xlsx and broken files)

.xls files are written with xlwt (Debian: python3-xlwt); .xlsx files are put
together here from their XML parts, so each cell kind appears exactly as a
spreadsheet program stores it.
"""
import datetime
import os
import struct
import sys
import zipfile
from xml.sax.saxutils import escape

import xlwt
from xlwt import CompoundDoc

# The labels of the columns an import may fill, in table order (Id, the
# recycle flag and the shop are left out: a new row gets them by itself).
HOUSE_LABELS = [
    "编号", "城市", "区域", "地块", "物业地址", "物业名称", "幢/座", "层次", "层次B", "总层数",
    "保密地址", "物业类别", "用途", "朝向", "装修级别", "建造年份", "建成月份", "钥匙", "权属性质",
    "产权证号", "土地性质", "落户", "公摊(%)", "备注", "室", "厅", "卫", "阳台", "梯", "户",
    "建筑面积", "面积备注", "附属面积", "物业费金额", "物业费单位", "方式", "售价(万元)",
    "单价(元)", "出售底价", "租价", "租价单位", "出租底价", "交易备注", "联系人", "联系电话",
    "联系人备注", "装修备注", "装修年份", "装修月份", "外墙", "内墙", "地板", "门窗", "房屋设施",
    "家电", "家私", "划片学校", "附近医院", "商场超市", "公交线路", "登记人", "委托日期", "状态",
    "经纪人", "录入人", "来源",
]
CLIENT_LABELS = [
    "编号", "客户姓名", "联系电话", "性别", "身份证号", "联系备注", "地址", "从事行业", "类型",
    "室1", "室2", "面积1", "面积2", "价格1", "价格2", "楼盘", "地段", "城市", "区域", "物业类型",
    "用途", "朝向", "装修", "配置", "设施", "备注", "录入人", "状态", "来源", "登记人", "登记日期",
    "经纪人",
]

D = datetime.date
DT = datetime.datetime

# Test houses: (label -> value) per row; the same rows go into .xls and .xlsx.
HOUSE_ROWS = [
    {"编号": "FY10001", "区域": "鼓楼区", "物业名称": "金色家园", "层次": 5, "总层数": 18, "室": 3,
     "厅": 2, "建筑面积": 128.5, "方式": "出售", "售价(万元)": 185, "联系人": "王先生",
     "联系电话": "13912345678", "委托日期": D(2024, 3, 15), "状态": "正常"},
    {"区域": "玄武区", "物业名称": "紫金花园", "层次": -1, "总层数": 6, "建筑面积": 66,
     "方式": "出租", "租价": 2800, "租价单位": "元/月", "委托日期": DT(2024, 4, 1, 9, 30)},
    {"编号": "FY10003", "区域": "", "物业名称": "河西新城", "层次": 12, "备注": "南北通透,近地铁"},
]
BAD_ROWS = [
    {"编号": "FY20001", "层次": 3},
    {"编号": "FY20002", "层次": "三楼"},
    {"编号": "FY20003", "层次": 4},
]
LONG_ROWS = [{"编号": "FY" + "0" * 19, "层次": 1}]


def table(labels, rows):
    return [labels] + [[r.get(l) for l in labels] for r in rows]


# ---- .xls through xlwt

DATE = xlwt.easyxf(num_format_str="YYYY-MM-DD")
DATETIME = xlwt.easyxf(num_format_str="YYYY-MM-DD HH:MM:SS")
BOLD = xlwt.easyxf("font: bold on")


def write_xls(path, sheets):
    wb = xlwt.Workbook(encoding="utf-8")
    for name, rows in sheets:
        ws = wb.add_sheet(name)
        for r, row in enumerate(rows):
            for c, v in enumerate(row):
                if v is None:
                    continue
                if isinstance(v, DT):
                    ws.write(r, c, v, DATETIME)
                elif isinstance(v, D):
                    ws.write(r, c, v, DATE)
                elif r == 0:
                    ws.write(r, c, v, BOLD)
                else:
                    ws.write(r, c, v)
        for c in range(len(rows[0]) if rows else 0):
            ws.col(c).width = 256 * 12
    wb.save(path)
    return wb


def patched_biff(wb, patch):
    """The workbook's record stream changed by patch(data) -> data, saved
    with the sheet offsets in its BOUNDSHEET records moved along."""
    data = bytearray(wb.get_biff_data())
    size = len(data)
    data, at, delta = patch(data)
    pos = 0
    while pos + 4 <= len(data):
        rtype, rlen = struct.unpack_from("<HH", data, pos)
        if rtype == 0x0085:
            off = struct.unpack_from("<I", data, pos + 4)[0]
            if off > at:
                struct.pack_into("<I", data, pos + 4, off + delta)
        pos += 4 + rlen
    assert len(data) == size + delta
    return bytes(data)


def records(data):
    pos = 0
    while pos + 4 <= len(data):
        rtype, rlen = struct.unpack_from("<HH", data, pos)
        yield pos, rtype, rlen
        pos += 4 + rlen


def write_short_record_xls(path):
    """A DIMENSION record shorter than its fixed size, the kind of damage a
    reader that trusts record lengths reads past its buffer on."""
    wb = xlwt.Workbook(encoding="utf-8")
    wb.add_sheet("房源").write(0, 0, "编号")

    def shorten(data):
        for pos, rtype, rlen in records(data):
            if rtype == 0x0200:
                struct.pack_into("<H", data, pos + 2, 2)
                del data[pos + 6:pos + 4 + rlen]
                return data, pos, 2 - rlen
        raise ValueError("no DIMENSION record")

    CompoundDoc.XlsDoc().save(path, patched_biff(wb, shorten))


def write_encrypted_xls(path):
    """A workbook whose globals carry a FILEPASS record, as a password-protected
    one does: readers must refuse it instead of showing scrambled cells."""
    wb = xlwt.Workbook(encoding="utf-8")
    wb.add_sheet("房源").write(0, 0, "编号")
    filepass = struct.pack("<HHHHH", 0x002F, 6, 0, 0x1234, 0x5678)  # XOR obfuscation

    def insert(data):
        bof_len = 4 + struct.unpack_from("<H", data, 2)[0]
        data[bof_len:bof_len] = filepass
        return data, 0, len(filepass)

    CompoundDoc.XlsDoc().save(path, patched_biff(wb, insert))


# ---- .xlsx from its parts

def col_name(c):
    s = ""
    c += 1
    while c:
        c, rem = divmod(c - 1, 26)
        s = chr(65 + rem) + s
    return s


def serial(v, base=D(1899, 12, 30)):
    if isinstance(v, DT):
        delta = v - DT(base.year, base.month, base.day)
        return delta.days + delta.seconds / 86400.0
    return (v - base).days


CONTENT_TYPES = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">
<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>
<Default Extension="xml" ContentType="application/xml"/>
<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>
<Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/>
<Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/>
{sheets}</Types>"""

ROOT_RELS = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>
</Relationships>"""

# Styles: 0 general, 1 built-in date (14), 2 custom date-time, 3 a custom
# number format that only looks like text with letters ("0.0 \"m\"").
STYLES = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">
<numFmts count="2"><numFmt numFmtId="164" formatCode="yyyy/mm/dd\\ hh:mm"/><numFmt numFmtId="165" formatCode="0.0&quot;m&quot;"/></numFmts>
<fonts count="1"><font><sz val="11"/><name val="Calibri"/></font></fonts>
<fills count="1"><fill><patternFill patternType="none"/></fill></fills>
<borders count="1"><border/></borders>
<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>
<cellXfs count="4"><xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/><xf numFmtId="14" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/><xf numFmtId="164" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/><xf numFmtId="165" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/></cellXfs>
</styleSheet>"""


class Xlsx:
    """A workbook of sheets; cells are plain Python values or ("kind", value)
    pairs for the cell kinds a plain value cannot express."""

    def __init__(self, date1904=False):
        self.sheets = []
        self.strings = []
        self.index = {}
        self.date1904 = date1904

    def shared(self, xml):
        if xml not in self.index:
            self.index[xml] = len(self.strings)
            self.strings.append(xml)
        return self.index[xml]

    def cell(self, ref, v):
        base = D(1904, 1, 1) if self.date1904 else D(1899, 12, 30)
        if isinstance(v, tuple):
            kind, value = v
            if kind == "inline":
                return '<c r="%s" t="inlineStr"><is><t>%s</t></is></c>' % (ref, escape(value))
            if kind == "rich":  # runs of a shared string, with a phonetic run to skip
                runs = "".join("<r><t xml:space=\"preserve\">%s</t></r>" % escape(p) for p in value)
                return '<c r="%s" t="s"><v>%d</v></c>' % (ref, self.shared(runs + "<rPh sb=\"0\" eb=\"1\"><t>x</t></rPh>"))
            if kind == "formula-text":
                return '<c r="%s" t="str"><f>A1</f><v>%s</v></c>' % (ref, escape(value))
            if kind == "error":
                return '<c r="%s" t="e"><v>%s</v></c>' % (ref, value)
            if kind == "styled":  # a number under the custom non-date format
                return '<c r="%s" s="3"><v>%r</v></c>' % (ref, value)
            if kind == "noref":
                return '<c><v>%r</v></c>' % (value,)
            raise ValueError(kind)
        if isinstance(v, bool):
            return '<c r="%s" t="b"><v>%d</v></c>' % (ref, int(v))
        if isinstance(v, (int, float)):
            return '<c r="%s"><v>%r</v></c>' % (ref, v)
        if isinstance(v, DT):
            return '<c r="%s" s="2"><v>%r</v></c>' % (ref, serial(v, base))
        if isinstance(v, D):
            return '<c r="%s" s="1"><v>%d</v></c>' % (ref, serial(v, base))
        return '<c r="%s" t="s"><v>%d</v></c>' % (ref, self.shared("<t xml:space=\"preserve\">%s</t>" % escape(v)))

    def add(self, name, rows, first_row=1):
        out = []
        for r, row in enumerate(rows):
            cells = "".join(self.cell("%s%d" % (col_name(c), r + first_row), v)
                            for c, v in enumerate(row) if v is not None and v != "")
            out.append('<row r="%d">%s</row>' % (r + first_row, cells))
        self.sheets.append((name, "".join(out)))

    def save(self, path):
        with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
            overrides = "".join(
                '<Override PartName="/xl/worksheets/sheet%d.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>\n' % (i + 1)
                for i in range(len(self.sheets)))
            z.writestr("[Content_Types].xml", CONTENT_TYPES.format(sheets=overrides))
            z.writestr("_rels/.rels", ROOT_RELS)
            sheets = "".join('<sheet name="%s" sheetId="%d" r:id="rId%d"/>' % (escape(n, {'"': "&quot;"}), i + 1, i + 10)
                             for i, (n, _) in enumerate(self.sheets))
            pr = '<workbookPr date1904="1"/>' if self.date1904 else "<workbookPr/>"
            z.writestr("xl/workbook.xml",
                       '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
                       '<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" '
                       'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">'
                       '%s<sheets>%s</sheets></workbook>' % (pr, sheets))
            # Targets in both forms a writer may use: relative and absolute.
            rels = "".join('<Relationship Id="rId%d" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="%s"/>'
                           % (i + 10, ("worksheets/sheet%d.xml" if i % 2 == 0 else "/xl/worksheets/sheet%d.xml") % (i + 1))
                           for i in range(len(self.sheets)))
            rels += ('<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>'
                     '<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/>')
            z.writestr("xl/_rels/workbook.xml.rels",
                       '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
                       '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">%s</Relationships>' % rels)
            z.writestr("xl/styles.xml", STYLES)
            z.writestr("xl/sharedStrings.xml",
                       '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
                       '<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="%d" uniqueCount="%d">%s</sst>'
                       % (len(self.strings), len(self.strings), "".join("<si>%s</si>" % s for s in self.strings)))
            for i, (_, data) in enumerate(self.sheets):
                z.writestr("xl/worksheets/sheet%d.xml" % (i + 1),
                           '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
                           '<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">'
                           '<sheetData>%s</sheetData></worksheet>' % data)


# ---- the two sets

def samples(out):
    write_xls(os.path.join(out, "house.xls"), [("房源", [HOUSE_LABELS])])
    write_xls(os.path.join(out, "client.xls"), [("客户", [CLIENT_LABELS])])


# Every cell kind the readers tell apart, with the values the tests expect:
# header, then text / number / date / date-time / boolean / empty / more text.
CELL_HEADER = ["文本", "数字", "日期", "日期时间", "逻辑", "空", "末列"]


def fixtures(out):
    house_sheets = [("房源", table(HOUSE_LABELS, HOUSE_ROWS)),
                    ("错误", table(HOUSE_LABELS, BAD_ROWS)),
                    ("超长", table(HOUSE_LABELS, LONG_ROWS))]
    write_xls(os.path.join(out, "houses.xls"), house_sheets)
    x = Xlsx()
    for name, rows in house_sheets:
        x.add(name, rows)
    x.save(os.path.join(out, "houses.xlsx"))

    cells = [CELL_HEADER,
             ["南北通透", 128.5, D(2024, 3, 15), DT(2024, 4, 1, 9, 30), True, None, "甲"],
             ["", 7, D(1999, 12, 31), DT(2000, 1, 1, 23, 59), False, None, "乙"]]
    write_xls(os.path.join(out, "cells.xls"), [("单元格", cells), ("第二页", [["名称"], ["值"]])])
    x = Xlsx()
    x.add("单元格", cells)
    x.add("第二页", [["名称"], [("inline", "值")]])
    x.save(os.path.join(out, "cells.xlsx"))

    # The kinds only .xlsx has: inline and rich strings, formula text, an
    # error, a number under a non-date custom format, cells without a
    # reference, a sheet starting below row 1, the 1904 date system.
    x = Xlsx(date1904=True)
    x.add("特殊", [["内联", "富文本", "公式", "错误", "格式", "无引用"],
                  [("inline", "内联值"), ("rich", ["粗", "体"]), ("formula-text", "结果"), ("error", "#DIV/0!"),
                   ("styled", 2.5), None],
                  [D(2024, 3, 15)]], first_row=2)
    x.add("无引用", [[("inline", "甲"), ("inline", "乙")], [("noref", 1), ("noref", 2)]])
    x.save(os.path.join(out, "kinds.xlsx"))

    # Broken files: cut in half, empty, not a workbook, password-protected.
    for name in ("houses.xls", "houses.xlsx"):
        with open(os.path.join(out, name), "rb") as f:
            data = f.read()
        base, ext = os.path.splitext(name)
        with open(os.path.join(out, "damaged" + ext), "wb") as f:
            f.write(data[: len(data) // 2])
    open(os.path.join(out, "empty.xls"), "wb").close()
    with open(os.path.join(out, "notabook.xlsx"), "wb") as f:
        f.write("这不是工作簿\r\n".encode("utf-8"))
    write_encrypted_xls(os.path.join(out, "encrypted.xls"))
    write_short_record_xls(os.path.join(out, "badrecord.xls"))
    # An encrypted .xlsx is an OLE container, not a zip.
    with open(os.path.join(out, "encrypted.xls"), "rb") as f, open(os.path.join(out, "encrypted.xlsx"), "wb") as g:
        g.write(f.read())


def main(argv):
    if len(argv) != 3 or argv[1] not in ("samples", "fixtures"):
        sys.stderr.write(__doc__)
        return 2
    os.makedirs(argv[2], exist_ok=True)
    (samples if argv[1] == "samples" else fixtures)(argv[2])
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
