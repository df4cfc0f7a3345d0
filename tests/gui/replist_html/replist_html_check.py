#!/usr/bin/env python3
"""Runs the HTML writer, parses its page with html5lib (or Python's html.parser when html5lib
is missing) and checks that every header and cell text comes back exactly, that the check
boxes match the marks and that the handler's markup is there."""
import os
import subprocess
import sys


def parse_html5lib(data):
    import html5lib
    doc = html5lib.parse(data, treebuilder="etree", namespaceHTMLElements=False)
    table = doc.find(".//table")
    rows = []
    for tr in table.iter("tr"):
        cells = []
        for cell in tr:
            if cell.tag not in ("td", "th"):
                continue
            box = cell.find("input")
            cells.append((cell.tag, "".join(cell.itertext()),
                          None if box is None else ("checked" in box.attrib),
                          cell.find("b") is not None))
        rows.append(cells)
    return rows, doc.find(".//title").text, table.find("caption").text


def parse_stdlib(data):
    from html.parser import HTMLParser

    class P(HTMLParser):
        def __init__(self):
            super().__init__(convert_charrefs=True)
            self.rows, self.cell, self.title, self.caption, self.where = [], None, "", "", None

        def handle_starttag(self, tag, attrs):
            if tag == "tr":
                self.rows.append([])
            elif tag in ("td", "th"):
                self.cell = [tag, "", None, False]
            elif tag == "input" and self.cell is not None:
                self.cell[2] = any(k == "checked" for k, _ in attrs)
            elif tag == "b" and self.cell is not None:
                self.cell[3] = True
            elif tag in ("title", "caption"):
                self.where = tag

        def handle_endtag(self, tag):
            if tag in ("td", "th") and self.cell is not None:
                self.rows[-1].append(tuple(self.cell))
                self.cell = None
            if tag in ("title", "caption"):
                self.where = None

        def handle_data(self, d):
            if self.cell is not None:
                self.cell[1] += d
            elif self.where == "title":
                self.title += d
            elif self.where == "caption":
                self.caption += d

    p = P()
    p.feed(data.decode("utf-8"))
    return p.rows, p.title, p.caption


def main():
    writer, out = sys.argv[1], sys.argv[2]
    page, expected = os.path.join(out, "replist_export.html"), os.path.join(out, "replist_expected.txt")
    subprocess.run([writer, page, expected], check=True)
    data = open(page, "rb").read()
    want, checks = {}, {}
    for line in open(expected):
        kind, col, row, *value = line.split()
        value = value[0] if value else ""
        if kind == "check":
            checks[(int(col), int(row))] = value == "1"
        else:
            want[(kind, int(col), int(row))] = bytes.fromhex(value).decode("utf-8")
    failures = 0
    parsers = []
    try:
        import html5lib  # noqa: F401
        parsers.append(("html5lib", parse_html5lib))
    except ImportError:
        pass
    parsers.append(("html.parser", parse_stdlib))
    for name, parse in parsers:
        rows, title, caption = parse(data)
        if title != "Hostile <texts> & more" or caption != "Hostile <texts> & more":
            print(f"{name}: title {title!r}, caption {caption!r}")
            failures += 1
        seen = 0
        for r, cells in enumerate(rows):
            for c, (tag, text, box, bold) in enumerate(cells, start=1):
                key = (tag, c, r)
                if key not in want:
                    print(f"{name}: unexpected cell {key}")
                    failures += 1
                    continue
                seen += 1
                if text != want[key]:
                    print(f"{name}: cell {key}: {text!r} != {want[key]!r}")
                    failures += 1
                if tag == "td" and c == 2 and box != checks[(c, r)]:
                    print(f"{name}: check box of row {r} is {box}")
                    failures += 1
                if tag == "td" and bold != (c == 3):
                    print(f"{name}: cell {key} bold {bold}")
                    failures += 1
        if seen != len(want):
            print(f"{name}: {seen} cells found, {len(want)} expected")
            failures += 1
        print(f"{name}: {seen} cells compared")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
