#!/usr/bin/env python3
"""Writes calc_book.fods, the spreadsheet from which calc_book.xls is made:
    python3 make_calc_book.py && soffice --headless --convert-to xls calc_book.fods
Sheets: Series (time labels down, a series whose last value is a formula and
a series of formulas), Matrix (a plain matrix whose last row is SUM formulas),
Notes (text only, one text a formula), Dated (a scalar block with a date and
a boolean formula, and a division by zero outside the block), Big (a matrix
of 12,000 rows)."""

NS = ('xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
      'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" '
      'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" '
      'xmlns:number="urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0" '
      'xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" '
      'xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2"')


def empty():
    return '<table:table-cell/>'


def text(t):
    return f'<table:table-cell office:value-type="string"><text:p>{t}</text:p></table:table-cell>'


def number(v):
    return f'<table:table-cell office:value-type="float" office:value="{v}"/>'


def formula(f, kind='float'):
    return f'<table:table-cell table:formula="of:={f}" office:value-type="{kind}"/>'


def date(d):
    return f'<table:table-cell table:style-name="ce1" office:value-type="date" office:date-value="{d}"/>'


def sheet(name, rows):
    body = ''.join('<table:table-row>' + ''.join(cells) + '</table:table-row>\n' for cells in rows)
    return f'<table:table table:name="{name}">\n{body}</table:table>\n'


series = [
    [empty(), text('gdp'), text('twice')],
    [number(1990), number(80.25), formula('[.B2]*2')],
    [number(1991), number(81), formula('[.B3]*2')],
    [number(1992), number(82.5), formula('[.B4]*2')],
    [number(1993), formula('[.B4]+1'), formula('[.B5]*2')],
]
matrix = [
    [text('m'), text('m')],
    [number(1), number(2)],
    [number(3), number(4)],
    [formula('SUM([.A2:.A3])'), formula('SUM([.B2:.B3])')],
]
notes = [
    [text('These are notes')],
    [formula('&quot;by &quot;&amp;&quot;hand&quot;', 'string')],
    [text('and nothing else')],
]
dated = [
    [text('Scalar')],
    [text('start'), date('2020-01-15')],
    [text('flag'), formula('1&gt;0', 'boolean')],
    [text('ratio'), formula('[.B2]/10')],
    [],
    [empty(), empty(), empty(), formula('1/0')],
]
big = [[text('big')]] + [[number(i)] for i in range(1, 12001)]

doc = f'''<?xml version="1.0" encoding="UTF-8"?>
<office:document {NS} office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
<office:automatic-styles>
<number:date-style style:name="N1"><number:year number:style="long"/><number:text>-</number:text><number:month number:style="long"/><number:text>-</number:text><number:day number:style="long"/></number:date-style>
<style:style style:name="ce1" style:family="table-cell" style:data-style-name="N1"/>
</office:automatic-styles>
<office:body><office:spreadsheet>
{sheet("Series", series)}{sheet("Matrix", matrix)}{sheet("Notes", notes)}{sheet("Dated", dated)}{sheet("Big", big)}</office:spreadsheet></office:body>
</office:document>
'''
with open('calc_book.fods', 'w', encoding='utf-8') as out:
    out.write(doc)
