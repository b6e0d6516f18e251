#!/usr/bin/env python3
"""Same bytes before and after a change: generated N6TR logs run through two builds of vhfedi.

    tests/same_bytes/same_bytes.py generate LOGS            # 500 logs, fixed seed
    tests/same_bytes/same_bytes.py run BINARY LOGS OUT      # every log, both answer sets
    diff -r OUT-before OUT-after                            # empty when nothing changed

The logs hold what the reader has to cope with: notes after commas, quoted items, month names
out of the table, CR, LF and mixed line ends, lettered and unknown bands, serials and points that
are no plain numbers (some too large to hold), partial and odd locators, Ctrl-Z, short lines.
Each log runs twice in a folder of its own, once measuring distances with the dupe sheet and
once taking the logged points without it, on a complete title page taken over in edit mode, so
that the EDI file is written too. OUT/<log>-<answers>/ then holds every file the run left, its
screen transcript, its stderr and its exit status.
"""
import os
import random
import shutil
import subprocess
import sys

SEED = 22
COUNT = 500

MONTHS = "Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec".split()
BANDS = ["2", "2", "2", "6", "144", "432", "50", "1GH", "10G", "3GH", "24G", "1/2", "222"]
ODD_SERIALS = ["", "1e3", "-5", "2d2", "1.5", "abc", " 7", "1234", "10043", "E", "+3"]
ODD_POINTS = ["", "-12", "99999", "1e2", "x", "0"]


def qso_line(r, band, too_large=None):
    """One QSO line in the logger's columns, some fields bent out of shape; too_large names the
    field ("sent", "received" or "points") that holds a number no field can hold."""
    s = len(band)
    line = list(band + " " * 77)

    def put(offset, width, text, right=False):
        text = text[:width]
        pad = width - len(text) if right else 0
        start = s + offset - 1 + pad
        line[start:start + len(text)] = text

    month = r.choice(MONTHS) if r.random() > 0.05 else r.choice(["JUN", "xyz", "Jul"])
    sent = str(r.randrange(1, 3000)) if r.random() > 0.08 else r.choice(ODD_SERIALS)
    received = str(r.randrange(0, 2000)) if r.random() > 0.08 else r.choice(ODD_SERIALS)
    locator = "".join([chr(73 + r.randrange(4)), chr(77 + r.randrange(3)), str(r.randrange(10)),
                       str(r.randrange(10)), chr(65 + r.randrange(24)), chr(65 + r.randrange(24))])
    roll = r.random()
    if roll < 0.05:
        locator = locator[:4]
    elif roll < 0.08:
        locator = locator.lower()
    elif roll < 0.10:
        locator = ""
    elif roll < 0.11:
        locator = "ZZ99ZZ"
    points = str(r.randrange(0, 1200)) if r.random() > 0.05 else r.choice(ODD_POINTS)
    if too_large == "sent":
        sent = "9e99"
    elif too_large == "received":
        received = "9e99"
    elif too_large == "points":
        points = "9e99"
    call = r.choice(["OK", "OL", "DL", "SP", "OE", "HA", "OM", "S5", "9A"]) + str(r.randrange(10)) + \
        "".join(chr(65 + r.randrange(26)) for _ in range(r.randrange(1, 4)))
    if r.random() < 0.1:
        call += "/P"
    put(1, 4, r.choice(["CW", "SSB", "FM", "DIG"]))
    put(5, 2, "%02d" % r.randrange(1, 32))
    put(7, 1, "-")
    put(8, 3, month)
    put(11, 1, "-")
    put(12, 2, r.choice(["24", "24", "99", "00", "79", "80"]))
    put(15, 2, "%02d" % r.randrange(24))
    put(17, 1, ":")
    put(18, 2, "%02d" % r.randrange(60))
    put(21, 4, sent, True)
    put(27, 11, call)
    put(42, 3, r.choice(["59", "599", "579", "449", "", "500", "57"]))
    put(47, 3, r.choice(["59", "599", "579", "449", "", "57"]))
    put(51, 4, received, True)
    put(57, 6, locator)
    put(66, 6, "*DUPE*" if r.random() < 0.04 else "")
    put(74, 4, points, True)
    text = "".join(line).rstrip()
    if r.random() < 0.04:
        text = text[:r.randrange(3, len(text))]
    return "  " + text if r.random() > 0.1 else text


def log_text(r, index):
    title = r.choice(["144MHZ POLNI DEN  OK1ABC", "VHF CONTEST", "432 MHz AGCW", "2 ", ""])
    if r.random() < 0.1:
        title = '"' + title + ', quoted"'
    elif r.random() < 0.1:
        title += ", with a comma"
    lines = [title]
    bands = [r.choice(BANDS)] if r.random() < 0.7 else r.sample(BANDS, 2)
    count = r.choice([0, 1, 2, 5, 29, 30, 31, 45, 60, 61, 90]) if index % 25 else 230
    fatal = r.random() < 0.04
    for number in range(count):
        roll = r.random()
        if roll < 0.05:
            lines.append("; note: " + r.choice(["rain", "QRM, static", "2 hours off"]))
        elif roll < 0.07:
            lines.append("")
        elif roll < 0.08:
            lines.append('"12 quoted item", rest')
        elif roll < 0.09:
            lines.append(title)
        too_large = r.choice(["sent", "received", "points"]) if fatal and number == count // 2 \
            else None
        line = qso_line(r, r.choice(bands), too_large)
        if r.random() < 0.03 and not too_large:
            line += ", after the comma 2SSB"
        lines.append(line)
    if r.random() < 0.03:
        lines.append("\x1a")
        lines.append(qso_line(r, "2"))
    style = r.choice(["\r\n", "\r\n", "\n", "\r", "mixed"])
    out = []
    for line in lines:
        out.append(line + (r.choice(["\r\n", "\n", "\r"]) if style == "mixed" else style))
    if out and r.random() < 0.1:
        out[-1] = out[-1].rstrip("\r\n")
    return "".join(out).encode("latin-1")


TITLE_PAGE = ["Polni den 2024", "20240706", "20240707", "OK1ABC/P", "JO70EC", "", "Milesovka",
              "837 m n.m.", "single", "144 MHz", "OK1KHL", "Jan Novak", "OK1ABC", "Na Kopci 12",
              "", "412 01", "Litomerice", "Czech Republic", "+420 123", "", "ok1abc@example.cz",
              "OK1DEF", "", "FT-817", "300", "FT-817", "4x 10el", "10", "847", "10", "1", "1000",
              "", "", "", "", "", "", "", "", "", "", "", "", "1000", "OK2AAA", "JN89AA", "300",
              "[Remarks]", "Remark line one"]


def generate(folder):
    os.makedirs(folder, exist_ok=True)
    r = random.Random(SEED)
    for index in range(COUNT):
        with open(os.path.join(folder, "log%03d.dat" % index), "wb") as f:
            f.write(log_text(r, index))


def run(binary, logs, out):
    binary = os.path.abspath(binary)
    for name in sorted(os.listdir(logs)):
        if not name.endswith(".dat"):
            continue
        base = name[:-4]
        for answers in ("AA", "NN"):
            folder = os.path.join(out, base + "-" + answers)
            shutil.rmtree(folder, ignore_errors=True)
            os.makedirs(folder)
            shutil.copy(os.path.join(logs, name), folder)
            with open(os.path.join(folder, "reg1test.dat"), "wb") as f:
                f.write("".join(v + "\r\n" for v in TITLE_PAGE).encode())
            keys = (base + "\rJO70EC\r" + answers + "A" + "A" * 48 + "\r\r").encode()
            result = subprocess.run([binary], input=keys, cwd=folder, capture_output=True,
                                    timeout=60)
            with open(os.path.join(folder, "transcript"), "wb") as f:
                f.write(result.stdout)
            with open(os.path.join(folder, "stderr"), "wb") as f:
                f.write(result.stderr)
            with open(os.path.join(folder, "status"), "w") as f:
                f.write("%d\n" % result.returncode)


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "generate":
        generate(sys.argv[2])
    elif len(sys.argv) == 5 and sys.argv[1] == "run":
        run(sys.argv[2], sys.argv[3], sys.argv[4])
    else:
        sys.exit(__doc__)
