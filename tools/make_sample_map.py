#!/usr/bin/env python3
"""Makes the sample river map "금강" (Geum river): its database "금강.mdb"
(SQLite, tables from resources/database/rivermap.sql), the common code
database "IndexMap/하천코드테이블.mdb", the layers' records (a JSON file
"sample-layers.json" beside the map, which make_sample_layers writes as the
map's layers and document), the section and annexed DXF drawings
below CadData (one listed drawing missing and one damaged on purpose) and the
JPEG pictures below Image.

Districts are the real 2012 boundaries of the statistics office (KOGL type 1,
see resources/sample/README.md): the provinces, municipalities and towns the
river crosses, with their codes widened to the ten-character D_CODE. Villages,
facilities, parcels, permits and every name of a person are made up.

    tools/make_sample_map.py --out DIR     (writes DIR/금강/..., DIR/IndexMap/...)

Needs python3 with ezdxf (python3-ezdxf) and ImageMagick's convert. The output
is the same for every run.
"""
import argparse
import json
import os
import random
import shutil
import sqlite3
import subprocess
import sys

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "samplemap"))
import sample_layers  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
SCHEMA = os.path.join(ROOT, "resources", "database", "rivermap.sql")
BOUNDARIES = os.path.join(ROOT, "resources", "sample", "boundaries")

PROVINCES = {"25": "대전광역시", "29": "세종특별자치시", "33": "충청북도", "34": "충청남도", "35": "전라북도"}
# Municipalities along the river, upstream to the estuary.
MUNICIPALITIES = ["35320", "35330", "34310", "33340", "33330", "25050", "33310", "29010",
                  "34020", "34330", "34060", "35030", "34340", "35020"]
VILLAGES = ["상리", "중리", "하리"]

RIVERS = [  # R_STREAM, NAME, INDEX_HACODE row (None: the river has none)
    ("300100000", "금강", ("3001000", "금강수계", "금강")),
    ("300120000", "갑천", ("3001200", "금강수계", "갑천")),
    ("300130010", "미호천", ("3001300", "금강수계", "미호천")),
    ("300130020", "미호천", None),
    ("300150000", "논산천", None),
]
MAIN = "300100000"

LAYERS = [
    ("STV001", "지형도도곽"), ("STV002", "부도도곽"), ("STV003", "지적도도곽"), ("STV004", "도로"),
    ("STV005", "철도"), ("STV006", "하천경계"), ("STV007", "시도경계"), ("STV008", "시군구경계"),
    ("STV009", "읍면동경계"), ("STV010", "건물"), ("STV011", "지명"), ("STV012", "하천제방"),
    ("STV013", "제방호안"), ("STV014", "부속물(면)"), ("STV015", "호수"), ("STV016", "부속물(점)"),
    ("STV017", "하천구역"), ("STV018", "하천예정지"), ("STV019", "폐천부지"), ("STV020", "고수부지"),
    ("STV021", "허가구역"), ("STV022", "홍수범람구역"), ("STV023", "지적"), ("STV024", "등고선"),
    ("STV025", "수위관측소"), ("STV026", "우량관측소"), ("STV027", "하천중심선"), ("STV028", "유역경계"),
    ("STV029", "횡단측점"), ("STV030", "하안선"), ("STV031", "표석"),
]

CODES = {
    "01": [("01", "전"), ("02", "답"), ("03", "과수원"), ("05", "임야"), ("08", "대"), ("14", "도로"),
           ("17", "하천"), ("18", "구거"), ("19", "유지"), ("28", "잡종지")],
    # Structure kinds (the structure analyses name them).
    "02": [("S01", "교량"), ("S02", "계획교량"), ("S03", "저수지"), ("S04", "댐"), ("S05", "기존보"),
           ("S06", "계획보"), ("S07", "기타구조물"), ("S08", "기존수문"), ("S09", "계획수문"), ("S10", "양배수장"),
           ("S11", "취수시설물"), ("S12", "빗물펌프장"), ("S13", "기타하천시설"), ("S99", "기타")],
    "03": [("R01", "하천법 제7조"), ("R02", "하천법 제8조"), ("R03", "하천법 제10조")],
    "04": [("H01", "하천구역"), ("H02", "연안구역"), ("H03", "하천예정지"), ("H04", "기존폐천부지"),
           ("H05", "신생폐천부지"), ("H06", "기존고수부지"), ("H07", "신생고수부지"), ("H08", "인허가지역"),
           ("H09", "허가구역"), ("H10", "금지구역"), ("H11", "홍수범람구역"), ("H98", "미지정"),
           ("H99", "기타")],
    "05": [("U01", "생활용수"), ("U02", "공업용수"), ("U03", "농업용수"), ("U04", "발전용수")],
    "06": [("D01", "여수로"), ("D02", "취수탑"), ("D03", "어도")],
    "07": [("B01", "본제"), ("B02", "부제"), ("B03", "윤중제")],
    "08": [("R01", "콘크리트블록"), ("R02", "돌망태"), ("R03", "식생호안")],
    "09": [("M00", "일반"), ("M01", "산")],
    "10": [("P01", "사유지"), ("P02", "국유지"), ("P03", "기타")],
    "12": [("D01", "좌안"), ("D02", "우안")],
}
APPROVAL_CODES = {"01": [("O", "영구점용"), ("X", "일반점용")],
                  "02": [("O", "비관리청"), ("X", "관리청")],
                  "03": [("1", "연장"), ("2", "만료")]}

# Made-up people (no real person's data).
PEOPLE = ["김가람", "이나래", "박보라", "최다온", "정라온", "한마루", "오바다", "윤새솔", "장아름", "임하늘"]


def read_dbf(path):
    """Rows of a dBase III table (character fields only), text in CP949."""
    with open(path, "rb") as f:
        data = f.read()
    count = int.from_bytes(data[4:8], "little")
    header_len = int.from_bytes(data[8:10], "little")
    record_len = int.from_bytes(data[10:12], "little")
    fields, pos = [], 32
    while data[pos] != 0x0D:
        name = data[pos:pos + 11].split(b"\0")[0].decode("ascii")
        fields.append((name, data[pos + 16]))
        pos += 32
    rows = []
    for i in range(count):
        rec = data[header_len + i * record_len: header_len + (i + 1) * record_len]
        if rec[:1] == b"*":
            continue
        row, off = {}, 1
        for name, length in fields:
            row[name] = rec[off:off + length].decode("cp949").strip()
            off += length
        rows.append(row)
    return rows


def districts(boundaries):
    """DONG rows: provinces, the river's municipalities, their first three
    towns (code order) and three made-up villages per town."""
    munis = {r["code"]: r["name"] for r in read_dbf(os.path.join(boundaries, "municipalities-5186.dbf"))}
    subs = read_dbf(os.path.join(boundaries, "submunicipalities-5186.dbf"))
    rows = []
    for p in sorted({m[:2] for m in MUNICIPALITIES}):
        rows.append((p + "00000000", PROVINCES[p], None, None, PROVINCES[p]))
    for m in MUNICIPALITIES:
        sd, sgg = PROVINCES[m[:2]], munis[m]
        rows.append((m + "00000", sd, sgg, None, sgg))
        towns = sorted((r["code"], r["name"]) for r in subs if r["code"].startswith(m) and len(r["code"]) == 7)
        for code, umd in towns[:3]:
            town = m + code[5:].rjust(3, "0")
            rows.append((town + "00", sd, sgg, umd, umd))
            for k, v in enumerate(VILLAGES):
                rows.append((town + "%02d" % (21 + k), sd, sgg, umd, v))
    return rows


def station(k):
    return str(k)


class Builder:
    def __init__(self, db, dong, geo):
        self.db = db
        self.geo = geo
        self.rng = random.Random(24)
        self.dong = dong
        self.villages = [r[0] for r in dong if not r[0].endswith("00")]

    def insert(self, table, row):
        cols = ", ".join('"%s"' % c for c in row)
        marks = ", ".join("?" for _ in row)
        self.db.execute('INSERT INTO "%s" (%s) VALUES (%s)' % (table, cols, marks), list(row.values()))

    def place(self, k, prefix, sub=True):
        """Start or end location columns of a facility, from village k."""
        d = self.villages[k % len(self.villages)]
        p = {f"DCODE_{prefix}": d, f"DCODE_{prefix}_S": None if k % 3 else " 제방부지",
             f"JIBUN_{prefix}1": str(100 + k), f"JIBUN_{prefix}2": str(k % 4) if k % 2 else None,
             f"DCODE_{prefix}_SAN": "M01" if k % 7 == 6 else "M00"}
        if sub:
            p[f"ST_{prefix}1"] = station(k * 5)
            p[f"ST_{prefix}2"] = str(20 * (k % 3)) if k % 3 else None
        return p

    def build(self):
        r = self.rng
        for g, codes in CODES.items():
            for c, n in codes:
                self.insert("CODETABLE", {"GUBUN": g, "CODE": c, "CODE_NAME": n})
        for g, codes in APPROVAL_CODES.items():
            for c, n in codes:
                self.insert("APPROVAL_CODE", {"GUBUN": g, "CODE": c, "CODE_NAME": n})
        for c, n in LAYERS:
            self.insert("LAYER", {"LY_CODE": c, "LY_NAME": n})
        for row in self.dong:
            self.insert("DONG", dict(zip(["D_CODE", "SD_NAME", "SGG_NAME", "UMD_NAME", "D_NAME"], row)))
        for i, (code, name, index) in enumerate(RIVERS):
            self.insert("HA_BASIC", {"R_STREAM": code, "INS_NO": "1", "S_CODE": str(i + 1), "NAME": name,
                                     "TBASIN_A": 9912.0 / (i + 1), "TBASIN_L": 397.8 / (i + 1),
                                     "NA_TL": 130.0, "CON_DATE": "2009-12-31", "CON_CO": "가람엔지니어링",
                                     "CON_ENGINEER": PEOPLE[i], "S_NAME": "상류 시점", "E_NAME": "하류 종점",
                                     "CON_LENGTH": 100.0 - i, "SNO_BON": "0", "SNO_BU": "0",
                                     "ENO_BON": "100", "ENO_BU": "0"})
            if index:
                # R_NAME: the river's name, as the navigation window looks it up.
                self.insert("INDEX_HACODE", dict(zip(["R_STREAM", "R_SYSTEM", "NAME", "R_NAME"],
                                                     index + (index[2],))))
            self.insert("HACODE", {"R_STREAM": code, "F_CODE": "H01", "S_CODE": str(i + 1), "NAME": name,
                                   "MAINSTREAM": "금강", "R_NO": str(i), "R_0": "금강", "APP_DATE": "1964-04-01",
                                   "RAW_CODE": "R01", "GOSI_NM": "건설부고시 제%d호" % (100 + i),
                                   "OFFICE": "대전지방국토관리청", **self.place(i, "S", sub=False),
                                   **self.place(i + 10, "E", sub=False), "DESC_S": "시점", "DESC_E": "종점",
                                   "Q_S": 7000.0, "Q_E": 9000.0, "EL_S": 40.5, "EL_E": 5.25,
                                   "WIDTH_S": 300.0, "WIDTH_E": 800.0, "LENGTH": 130.0, "M_DATE": "2010-01-15"})
        # Survey stations every 500 m of the main river, 0 to 20, each on its
        # main number (sub-number 0); the layer STV029 and the cross
        # sections' labels ("7+0") carry the same numbers.
        for k in range(21):
            bon, bu = station(k), "0"
            self.insert("HYD_PLAN", {"R_STREAM": MAIN, "S_CODE": str(k + 1), "BON": bon, "BU": bu,
                                     "L_DIST": 0.0 if k == 0 else 500.0, "SUM_DIST": 500.0 * k,
                                     "BOTTOM_H": 30.0 - k * 0.8, "M_H": 31.0 - k * 0.8, "C_FLOOD": 9000.0,
                                     "WIDTH": 420.0 + 10 * k, "C_WIDTH": 450.0 + 10 * k,
                                     # station 7 has no surveyed left bank height
                                     "L_BANK_H": None if k == 7 else 42.0 - 0.7 * k,
                                     "R_BANK_H": 41.5 - 0.7 * k,
                                     "SAME_H": 33.0 - 0.8 * k, "C_EL": 40.0 - 0.75 * k,
                                     "B_100EL": 40.2 - 0.75 * k, "A_100EL": 39.8 - 0.75 * k})
            self.insert("CROSS", {"R_STREAM": MAIN, "S_CODE": str(k + 1), "FILENAME": "H%03d" % k,
                                  "DISCRIPT": "%s+%s" % (bon, bu)})
        self.insert("VERTICAL", {"R_STREAM": MAIN, "S_CODE": "1", "FILENAME": "V001", "DISCRIPT": "금강 종단면도"})
        self.insert("BASIN", {"R_STREAM": MAIN, "S_CODE": "1", "P_POINT": "1", "P_NAME": "곰나루",
                              "S_BON": "0", "S_BU": "0", "E_BON": "20", "E_BU": "0", "BASIN_A": 9912.0,
                              "STREAM_L": 397.8, "FLOOD_FR": 100.0, "FLOOD_Q": 9000.0, "FR100_S": 320.5,
                              "FR100_Q": 9000.0})
        for y in range(3):
            self.insert("QUANT", {"R_STREAM": MAIN, "F_CODE": "Q01", "S_CODE": str(y + 1), "SC_POINT": " 곰나루 ",
                                  "Q_YEAR": str(2008 + y), "Q_MAX": 5200.0 + y, "Q_MIN": 12.0, "Q_MEAN": 210.5,
                                  "Q_FLOOD": 330.0, "Q_ALEVEL": 150.0, "Q_RESER": 80.0, "Q_SHORT": 25.0})

        # Levees (STV012), B01 main and B02 secondary, both banks.
        banks = []
        for k in range(8):
            lr = ("D01", "D02")[k % 2]
            if k == 5:
                lr = "d02"  # a lower-case code as old databases hold them
            b = {"R_STREAM": MAIN, "F_CODE": "B01" if k < 6 else "B02", "S_CODE": str(k + 1),
                 "NAME": "%s제" % ["우성", "가척", "곰나루", "백마", "청마", "수촌", "봉정", "석성"][k],
                 "LR_CODE": lr, **self.place(2 * k, "S"), **self.place(2 * k + 1, "E"),
                 "MONGLI_A": 120.0 + k, "REMARK1": None, "DIST_ESTU": 60.0 - k, "FLOOD1": 9000.0,
                 "HWL1": 40.0 - k, "HWL2": 39.0 - k, "R_WIDTH1": 450.0, "BANK_DIST": [1250.0, 830.5][k % 2] + 100 * k,
                 "BANK_H_S": 42.0, "BANK_H_E": 41.0, "BANK_WID1": 6.0, "BERM_WID1": 3.0, "MAINTAIN": "정기점검",
                 "B_WIDTH": 40.0, "B_SLOPE1": "1:2", "B_SLOPE2": "1:3", "BMAX_HIGHT": 9.5, "BMIN_HIGHT": 6.0}
            # The levee runs between these survey stations on the map.
            a, e = sample_layers.LEVEE_STATIONS[k]
            b.update({"ST_S1": str(a), "ST_S2": None, "ST_E1": str(e), "ST_E2": None})
            self.insert("BANK", b)
            banks.append(b)
            self.insert("S_BANK_REVET", {"R_STREAM": MAIN, "F_CODE": "R0%d" % (1 + k % 3), "S_CODE": str(k + 1),
                                         "REVET_NAME": b["NAME"] + " 호안", "TYPE_CODE": "R0%d" % (1 + k % 3),
                                         **self.place(2 * k, "S"), **self.place(2 * k + 1, "E"),
                                         "ST_S1": b["ST_S1"], "ST_S2": None, "ST_E1": b["ST_E1"], "ST_E2": None,
                                         "REVET_DIST": 300.0 + 25 * k, "BANK_CODE": str(k + 1), "LR_CODE": lr,
                                         "REVET_SLOPE": "1:2", "REVET_S_L": 8.5, "REVET_AREA": 2550.0 + k,
                                         "REMARK": None})
            self.insert("BANK_DETAIL", {"R_STREAM": MAIN, "F_CODE": b["F_CODE"], "S_CODE": str(k + 1),
                                        "BANK_CODE": str(k + 1), "WORK_NAME": b["NAME"] + " 보강공사",
                                        "D_CODE": b["DCODE_S"], "D_CODE_S": "제방 일원", "JIBUN_1": "12",
                                        "JIBUN_2": None, "D_CODE_SAN": "M00", "WORKER": "가람건설",
                                        "WORKER_PRE": PEOPLE[k], "WORKER_ID": "000000-0000000",
                                        "WORK_STAR": "2008-03-0%d" % (1 + k), "WORK_FINI": "2009-11-30",
                                        "CON_PERI": 630, "ESTI_WON1": 1200000000.0, "OFFICE": "대전지방국토관리청"})
            for kind in ("B", "C"):
                self.insert("BANK_DRAW", {"R_STREAM": MAIN, "S_CODE": str(k + 1),
                                          "FILENAME": "B%d%s%d" % (k + 1, kind, 1), "DISCRIPT":
                                          ("표준단면도" if kind == "C" else "용지도"), "SEQ": "1",
                                          "F_SCODE": b["F_CODE"], "S_SCODE": str(k + 1)})

        # Structures: bridges, dams, weirs on STV014, sluices and others on STV016.
        structures = [("S01", "곰나루교"), ("S02", "금빛교"), ("S03", "가람댐"), ("S05", "누리보"),
                      ("s05", "새솔보"), ("S06", "다온보"), ("S08", "우성배수문"), ("S09", "가척수문"),
                      ("S10", "선착장"), ("S13", "수위표"), ("S99", "안내판")]
        for k, (code, name) in enumerate(structures):
            self.insert("STRUCTURE", {"R_STREAM": MAIN, "F_CODE": code, "S_CODE": str(k + 1), "NAME": name,
                                      "DCODE": self.villages[k], "DCODE_S": None if k % 2 else "둔치",
                                      "JIBUN_1": str(200 + k), "JIBUN_2": None if k % 3 else " ",
                                      "ST_1": station(k), "ST_2": str(10 * k), "DCODE_SAN": "M00",
                                      "STR_STYLE": "철근콘크리트", "STR_SIZE": "L=%dm" % (50 + 10 * k),
                                      "STR_YEAR": str(1990 + k), "STR_LAYER": "대전지방국토관리청",
                                      "BANK_CODE": str(1 + k % 8), "USE_CODE": None,
                                      "LR_CODE": ("D01", "D02")[k % 2]})
            self.insert("STRUCTURE_DRAWING", {"R_STREAM": MAIN, "S_CODE": str(k + 1), "FILENAME": "S%03d" % (k + 1),
                                              "F_SCODE": code, "S_SCODE": str(k + 1), "SEQ": "1",
                                              "DISCRIPT": name + " 일반도"})

        # Zones: river zone, coastal, planned, permit area, permit, prohibited, other.
        zones = [("H01", "금강 하천구역"), ("H01", "금강 하천구역(하류)"), ("H02", "금강 연안구역"),
                 ("H03", "우성 하천예정지"), ("H08", "곰나루 점용지"), ("H09", "둔치 허가구역"),
                 ("H10", "취수장 금지구역"), ("H99", "기타구역")]
        for k, (code, name) in enumerate(zones):
            self.insert("DISTRICT", {"R_STREAM": MAIN, "F_CODE": code, "S_CODE": str(k + 1), "NAME": name,
                                     "APP_DATE": "1998-06-%02d" % (k + 1), "GOSI": "고시 제%d호" % (300 + k),
                                     **self.place(k, "S"), **self.place(k + 3, "E"), "L_DIST": 1500.0 + k,
                                     "AREA": 250000.0 + 1000 * k, "ROW_SORT": "1", "MAP_NUM": "도-%d" % (k + 1),
                                     "DISCRIPT": None, "LR_CODE": ("D01", "D02")[k % 2]})
            self.insert("DECISION", {"R_STREAM": MAIN, "F_CODE": code, "S_CODE": str(k + 1), "NAME": name,
                                     "NAME_NO": str(k + 1), "MAP_NO": "결-%d" % (k + 1), "BANK_NAME": banks[k]["NAME"],
                                     **self.place(k, "S"), **self.place(k + 3, "E"), "DECISIONS": "하천구역 결정",
                                     "LR_CODE": ("D01", "D02")[k % 2], "BANK_CODE": str(k + 1),
                                     "DISTR_CODE": str(k + 1)})

        # Benchmarks (STV031).
        for k in range(5):
            self.insert("SURVEY", {"R_STREAM": MAIN, "F_CODE": "M01", "S_CODE": str(k + 1), "SD_NO": "BM-%d" % (k + 1),
                                   "EL": 35.125 - k, "X": self.geo.benchmark(k)[0], "Y": self.geo.benchmark(k)[1],
                                   "DCODE": self.villages[k], "DCODE_S": "제방 위", "LR_CODE": ("D01", "D02")[k % 2],
                                   "LAY_YEAR": "2005-10-1%d" % k, "LAYER": "대전지방국토관리청", "REMARK": None})

        # Parcels (STV023), with the edge cases: serial 9999999999, main
        # number 0, a mountain parcel, a lower-case bank-side code, no owner.
        parcels = []
        gongju = [v for v in self.villages if v.startswith("34020")]  # the surveyed reach is there
        for k in range(12):
            parcels.append({"S_CODE": str(k + 1), "BON": str(100 + k), "BN": str(k % 3) if k % 4 else "0",
                            "SAN_CODE": "M00", "OWNER": PEOPLE[k % len(PEOPLE)], "LR_CODE": ("D01", "D02")[k % 2]})
        parcels.append({"S_CODE": "9999999999", "BON": "77", "BN": "1", "SAN_CODE": "M00", "OWNER": "국(국토교통부)",
                        "LR_CODE": "D01"})
        parcels.append({"S_CODE": "14", "BON": "0", "BN": "3", "SAN_CODE": "M00", "OWNER": PEOPLE[3],
                        "LR_CODE": "D02"})
        parcels.append({"S_CODE": "15", "BON": "45", "BN": "0", "SAN_CODE": "M01", "OWNER": PEOPLE[4],
                        "LR_CODE": "D01"})
        parcels.append({"S_CODE": "16", "BON": "46", "BN": None, "SAN_CODE": "m00", "OWNER": None,
                        "LR_CODE": "d01"})
        for k, p in enumerate(parcels):
            self.insert("JIBUN", {"R_STREAM": MAIN, "S_CODE": p["S_CODE"], "DCODE": gongju[k % len(gongju)],
                                  "DCODE_S": None, "BON": p["BON"], "BN": p["BN"],
                                  "CLASS_CODE": CODES["01"][k % len(CODES["01"])][0], "NAME": "지-%d" % (k + 1),
                                  "DCODE_SO": self.villages[(k + 4) % len(self.villages)], "BON_SO": str(10 + k),
                                  "BN_SO": None if k % 2 else "2", "DES_SO": None, "OWNER": p["OWNER"],
                                  "DISTRICT_CODE": "1", "SORT_CODE": "H01", "LR_CODE": p["LR_CODE"],
                                  "MAP_CODE": str(1 + k % 3), "SAN_CODE": p["SAN_CODE"],
                                  "PRI_CODE": "P02" if p["OWNER"] and p["OWNER"].startswith("국") else "P01",
                                  "GONG_BU": 1000.0 + 10 * k, "PART_AREA": 500.0 + 5 * k})
        for k in range(3):
            self.insert("JIJUK_DRAWING", {"R_STREAM": MAIN, "S_CODE": str(k + 1), "FILENAME": "J%03d" % (k + 1),
                                          "DISCRIPT": "지적도 %d" % (k + 1), "SEQ": str(k + 1)})

        # Water use, dam and the dam's auxiliary facilities.
        for k in range(3):
            self.insert("USE", {"R_STREAM": MAIN, "F_CODE": "W01", "S_CODE": str(k + 1), "S_NAME": str(k + 1),
                                "MAP_NO": "수-%d" % (k + 1), "OBJECT_CODE": CODES["05"][k][0],
                                "DCODE_A": self.villages[k], "JIBUN_A1": str(300 + k), "ST_A1": station(k + 3),
                                "DCODE_A_SAN": "M00", "STR_STYLE": "취수탑", "SE_AMOUNT": 5000.0 + k,
                                "APP_USE_W": 4500.0, "P_NAME": "%s 수도사업소" % ["가람", "나래", "보라"][k],
                                "DCODE_B": self.villages[k + 3], "USE_TYPE": "생활", "W_PERSON": 12000.0,
                                "AD_DATE": "2001-0%d-15" % (k + 1), "AD_OFFICE": "대전지방국토관리청",
                                "AD_PER_S": "2001-01-01", "AD_PER_E": "2030-12-31", "LR_CODE": "D01"})
            self.insert("S_USECHANGE", {"R_STREAM": MAIN, "F_CODE": "W01", "S_CODE": str(k + 1),
                                        "USE_CODE": str(k + 1), "CH_NO": "1", "CH_DATE": "2011-05-01",
                                        "CH_NOTE": "취수량 변경", "REMARK": None})
        self.insert("DAM", {"R_STREAM": MAIN, "F_CODE": "S03", "S_CODE": "3", "S_NAME": "1", "NAME": "가람댐",
                            "OBJECT": "다목적", "WORKER": "가람수자원", "TERM_S": "1975-03-01", "TERM_E": "1980-12-31",
                            "DCODE_L": self.villages[1], "JIBUN_L1": "1", "ST_L1": "2",
                            "DCODE_R": self.villages[2], "JIBUN_R1": "2", "ST_R1": "2", "ST_R2": "40",
                            "FORM": "콘크리트 중력식", "Q_PLAN": 7000.0, "EL1": 83.0, "EL2": 80.5, "LENGTH": 495.0,
                            "WIDTH": 10.0, "L_WIDTH": 60.0, "VOLUME": 1232000.0, "P_WL": 80.0, "N_WL": 76.5,
                            "F_WL": 73.0, "L_WL": 60.0, "AREA1": 4134.0, "AREA2": 72.8, "VOL1": 1490.0,
                            "VOL2": 790.0, "KW": 90000.0, "KWH": 236000000.0, "Q_YEAR": 1649.0, "Q_CONT": 250.0,
                            "MAP_NO": "댐-1"})
        for k, (code, name) in enumerate(CODES["06"]):
            self.insert("S_DAMSTRUCT", {"R_STREAM": MAIN, "F_CODE": "S03", "S_CODE": str(k + 1),
                                        "S_S_NAME": "가람댐 " + name, "SORT_CODE": code, "AD_DATE": "1980-06-01",
                                        "AD_PER_S": "1980-06-01", "AD_PER_E": "2030-05-31",
                                        "CON_DATE_S": "1978-01-01", "CON_DATE_E": "1980-05-31",
                                        "WORKER": "가람건설", "ENGINEER": PEOPLE[k + 5], "REMARK": None,
                                        "DAM_CODE": "3"})

        # Permits (STV021 "H08" areas) and their drawings.
        for k in range(5):
            permit = {"R_STREAM": MAIN, "F_CODE": "H08", "S_CODE": str(k + 1), "R_NAME": "금강",
                      "APP_NO": "2010-%03d" % (k + 1), "PER_DATE": "2010-0%d-10" % (k + 1),
                      "PER_NO": "금강-%d" % (k + 1), "WORK_CODE": ["경작", "주차장", "체육시설", "낚시터", "선착장"][k],
                      "APP_PERSON": PEOPLE[k], "APP_ADDRESS": "충청남도 공주시 가상로 %d" % (k + 1),
                      "LOCATION": "곰나루 둔치", "START_DATE": "2010-04-01", "END_DATE": "2010-09-30",
                      "PER_OBJECT": "하천부지 점용", "PER_AREA": 1200.0 + 100 * k,
                      "PER_START": "2010-01-01", "PER_END": "2012-12-31" if k != 2 else "2030-12-31",
                      "ENDLESS_OX": "O" if k == 2 else "X", "OFFICE": "대전지방국토관리청",
                      "APP_DATE": "2009-12-01", "OFFICE_OX": "X", "WORK_STAR": "2010-04-01",
                      "WORK_FINI": "2010-09-30"}
            self.insert("APPROVAL", permit)
            if k < 2:
                self.insert("S_APPROVAL", {**permit, "CHANGE_OX": "1", "CHANGE_NO": "1",
                                           "EXPIRE_DATE": "2013-01-05", "CHANGE_DATE": "기간 연장"})
            for kind in ("Y", "T", "U"):
                self.insert("APPROVAL_DRAW", {"R_STREAM": MAIN, "FILENAME": "A%d%s" % (k + 1, kind),
                                              "DISCRIPT": "허가 %d 도면" % (k + 1), "SEQ": "1", "F_SCODE": "H08",
                                              "S_SCODE": str(k + 1)})
            # The permit register's scanned documents: permanent and
            # temporary occupation statements and the site plan.
            for kind, what in (("P", "영구점용용지조서"), ("T", "일시점용용지조서"), ("J", "용지도")):
                self.insert("APPROVAL_DRAW", {"R_STREAM": MAIN, "FILENAME": "H%d%s1" % (k + 1, kind),
                                              "DISCRIPT": "허가 %d %s" % (k + 1, what), "SEQ": "1",
                                              "F_SCODE": "H08", "S_SCODE": str(k + 1)})

        # Old registers.
        self.insert("HAGA", {"R_STREAM": MAIN, "F_CODE": "G01", "S_CODE": "1", "NUMBER": "1", "R_NO": "1",
                             "M_FLOW": "금강", "APP_DATE": "1964-04-01", "ORDERS": "대통령령", "O_NO": "제1774호",
                             "OFFICE1": "건설부", "W_DATE": "20100115"})
        self.insert("HANA1", {"R_STREAM": MAIN, "F_CODE": "G02", "S_CODE": "1", "L_NAME1": "금강", "L_NAME2": "금강 본류",
                              "SD_POINT": "곰나루", "R_NO": "1", "S_POINT1": "진안군", "E_POINT1": "군산시",
                              "L_LENGTH1": 397.8, "APP_DATE1": "1964-04-01", "W_DATE": "2010-01-15",
                              "MAP_NO1": "1"})
        for k in range(3):
            self.insert("S_HANA1", {"R_STREAM": MAIN, "F_CODE": "G02", "S_CODE": str(k + 1), "SD_POINT": "곰나루",
                                    "YEAR": str(2007 + k), "Q_MAX": 5000.0 + k, "Q_FLOOD": 300.0, "Q_ALEVEL": 150.0,
                                    "Q_RESER": 80.0, "Q_SHORT": 20.0, "Q_MIN": 10.0, "Q_MEAN": 200.0, "Q_TOTAL": 6300.0})
        self.insert("HANA2", {"R_STREAM": MAIN, "F_CODE": "B01", "S_CODE": "1", "BANK_NAME": banks[0]["NAME"],
                              "HWL1": 40.0, "HWL2": 39.0, "HWL_GRADE": "2500", "R_WIDTH1": 450.0, "BANK_WID1": 6.0,
                              "BANK_SLO1": "1:2", "BANK_SLO2": "1:3", "BERM_WID1": 3.0, "DATE": "2010-01-15"})
        for n in range(1, 9):
            self.insert("HADA%d" % n, {"R_STREAM": MAIN, "F_CODE": "H01", "S_CODE": "1", "M_DATE"
                        if n != 6 else "MD_DATE": "2010-01-15"})
        self.insert("S_HADA7", {"R_STREAM": MAIN, "F_CODE": "H01", "S_CODE": "1", "HADA7_CODE": "1",
                                "S_DATE": "2001", "E_DATE": "2003", "DISC1": "축제 1.2km", "COST": 3500000000.0})
        self.insert("S_HADA8", {"R_STREAM": MAIN, "F_CODE": "H01", "S_CODE": "1", "HADA8_CODE": "1",
                                "S_DATE": "2004", "E_DATE": "2005", "DISC1": "저수호안 0.8km", "COST": 900000000.0})
        self.old_river_status_rows(banks)
        self.insert("SUGA1", {"R_STREAM": MAIN, "F_CODE": "W01", "S_CODE": "1", "CLASS": "취수", "R_SORT": "국가",
                              "R_TITLE": "금강", "NAME": "가람취수장", "OBJECT": "생활용수", "NO1": "1", "NO2": "1",
                              "MAP_NO": "수-1", "OFFICE": "대전지방국토관리청", "USE_W": "4500㎥/일",
                              "STA1": "3+0", "STA2": "3+40", "P_NAME": "가람 수도사업소", "M_DATE": "2010-01-15"})
        self.insert("SUGA2", {"R_STREAM": MAIN, "F_CODE": "W01", "S_CODE": "1", "NAME1": "취수탑",
                              "CP_DATE": "2001-06-30", "STR_FA": "RC", "AD_DATE": "2001-01-15", "M_DATE": "2010-01-15"})
        self.insert("SUNA1", {"R_STREAM": MAIN, "F_CODE": "S03", "S_CODE": "1", "NAME": "금강", "SORT": "국가",
                              "FORM": "중력식", "EL1": 83.0, "LENGTH": 495.0, "DAM_NAME": "가람댐",
                              "OBJECT": "다목적", "WORKER": "가람수자원", "OFFICE": "대전지방국토관리청",
                              "M_DATE": "2010-01-15"})
        self.insert("SUNA2", {"R_STREAM": MAIN, "F_CODE": "S03", "S_CODE": "1", "EQ1": "여수로 6문",
                              "AD_DATE": "1980-06-01", "WORKER": "가람건설"})


    def old_river_status_rows(self, banks):
        """The old river-status register's sections beyond the rows above:
        station columns, more rows, a second river, kinds and serials of
        objects on the map and keys that find none."""
        def update(table, keys, values):
            sets = ", ".join('"%s" = ?' % c for c in values)
            where = " AND ".join('"%s" = ?' % c for c in keys)
            self.db.execute('UPDATE "%s" SET %s WHERE %s' % (table, sets, where),
                            list(values.values()) + list(keys.values()))

        def st(prefix, point, no1, no2):
            return {prefix + "_P": point, prefix + "_NO1": no1, prefix + "_NO2": no2}

        key1 = {"R_STREAM": MAIN, "S_CODE": "1"}
        update("HAGA", key1, {"B_FLOW1": "갑천", "OFFICE2": "대전지방국토관리청", "REMARK": "국가하천"})
        self.insert("HAGA", {"R_STREAM": MAIN, "F_CODE": "G01", "S_CODE": "2", "NUMBER": "2", "R_NO": "2",
                             "M_FLOW": "금강", "B_FLOW1": "미호천", "APP_DATE": "1971-08-20", "ORDERS": "고시",
                             "O_NO": "제305호", "OFFICE1": "충청북도", "W_DATE": "20100116"})
        self.insert("HAGA", {"R_STREAM": "300120000", "F_CODE": "G01", "S_CODE": "1", "NUMBER": "1", "R_NO": "3",
                             "M_FLOW": "금강", "B_FLOW1": "갑천", "APP_DATE": "1987-03-02", "W_DATE": "20100117"})
        update("HANA1", key1, {"S_POINT2": "공주시", "E_POINT2": "부여군", "L_LENGTH2": 12.5,
                               "APP_DATE2": "1998-06-01", "ORDER1": "대통령령", "O_NO1": "제1774호",
                               "REMARKS": "유량 관측"})
        for k in (3, 4):
            self.insert("S_HANA1", {"R_STREAM": MAIN, "F_CODE": "G02", "S_CODE": str(k + 1), "SD_POINT": "곰나루",
                                    "YEAR": str(2007 + k), "Q_MAX": 5000.0 + k, "Q_FLOOD": 300.0 + k,
                                    "Q_ALEVEL": 150.0, "Q_RESER": 80.0, "Q_SHORT": 20.0, "Q_MIN": 10.0,
                                    "Q_MEAN": 200.0, "Q_TOTAL": 6300.0 + k})
        update("HANA2", key1, {"R_NO": "1", "MAP_NO1": "개-1", "M_T1": "본류", "L_R1": "좌안", "DEV_ZOON": "공주지구",
                               **st("DEV_S", " 곰나루 ", 12, 40), **st("DEV_E", "백제교", 18, None),
                               "MONGRI_A": 120.0, "DIST": 1250.0, "M_T2": "본류", **st("FLOOD", "공주", 15, 0),
                               "DIST_POINT": 2.5, "AREA": 7126.0, "FLOOD_DIS": 9000.0, "M_T3": "본류",
                               **st("HWL", "금강교", 16, 20), "DIS_ESTC": 130.0, "SORT": "1구간",
                               "BANK": banks[0]["NAME"], "M_T4": "본류좌안", "BANK_DIST": 1250.0, "BANK_H1": 9.5,
                               "BANK_H2": 8.0, "M_T5": "본류좌안", "TYPE": "블록",
                               **st("REVET_S", "곰나루", 12, None), **st("REVET_E", "백제교", 18, 20),
                               "REVET_DIST1": 300.0, "REVET_SLOP1": "1:2", "SLOP_LENG1": 8.5, "A_V1": 2550.0})
        self.insert("HANA2", {"R_STREAM": MAIN, "F_CODE": "B01", "S_CODE": "2", "BANK_NAME": banks[1]["NAME"],
                              "R_NO": "1", "MAP_NO1": "개-2", **st("DEV_S", "가척", 3, 0), **st("DEV_E", "우성", 7, 15),
                              **st("REVET_S", "가척", 3, 5), **st("REVET_E", "우성", -1, None),
                              "DATE": "2010-01-16"})
        self.insert("HANA2", {"R_STREAM": MAIN, "F_CODE": "B01", "S_CODE": "9", "BANK_NAME": "없는제",
                              "R_NO": "1", "DATE": "2010-01-17"})

        update("HADA1", key1, {"APP_DATE": "1998-06-01", "NO1": "고시 제300호", **st("S", "가람리 12", 3, 20),
                               **st("E", "가람리 40", 9, None), "DISCRIPT": "금강 좌안 하천구역", "MAP_NO1": "구-1",
                               "MAP_NUM1": "도-1", "REMARK1": "하류 포함"})
        self.insert("HADA1", {"R_STREAM": MAIN, "F_CODE": "H01", "S_CODE": "9", "APP_DATE": "1998-06-09",
                              "NO1": "고시 제309호", **st("S", "누리리 1", 1, None), **st("E", "누리리 2", 2, 5),
                              "MAP_NO1": "구-9", "M_DATE": "2010-01-19"})
        self.insert("HADA1", {"R_STREAM": "300120000", "F_CODE": "H01", "S_CODE": "1", "APP_DATE": "1999-01-01",
                              "NO1": "고시 제401호", **st("S", "갑천리", 0, 0), **st("E", "갑천리", 4, None),
                              "MAP_NO1": "갑-1", "M_DATE": "2010-01-20"})
        update("HADA2", key1, {"F_CODE": "H02", "S_CODE": "3", "APP_DATE": "1998-06-03", "APP_NO": "고시 제302호",
                               **st("CS", "연안 시점", 4, 0), **st("CE", "연안 종점", 9, None),
                               **st("AS", "인접 시점", 4, 50), **st("AE", "인접 종점", 9, 50),
                               "DISCRIPT1": "연안구역", "DISCRIPT2": "인접구역", "MAP_NUM1": "연-1",
                               "MAP_NUM2": "인-1", "REMARK1": "우안", "REMARK2": "우안 인접"})
        update("HADA3", key1, {"F_CODE": "H03", "S_CODE": "4", "APP_DATE": "1998-06-04", "APP_NO": "고시 제303호",
                               "MAP_NU1": "예-1", **st("S", "우성리", 12, 0), **st("E", "우성리", 17, None),
                               "REMARK1": "예정지", "DISCRIPT1": "우성 하천예정지"})
        update("HADA4", key1, {"APP_DATE": "2001-02-03", "APP_NO": "고시 제501호", "MAP_NU1": "금-1",
                               **st("S1", "가람리 7", 3, None), **st("E1", "가람리 9", 4, 10),
                               **st("S2", "누리리 3", 6, 0), **st("E2", "누리리 5", 7, None),
                               "DISCRIPT1": "취수장 상류 금지구역", "REMARK1": "굴착 금지"})
        update("HADA5", key1, {"F_CODE": "S01", "NAME": "곰나루교", "STA1": "NO.0", "STA2": "NO.0+50",
                               "CP_DATE": "1990", "STRU_FA": "PSC 거더교", "MAP_NO2": "부-1", "REMARK_1": "교량"})
        self.insert("HADA5", {"R_STREAM": MAIN, "F_CODE": "s05", "S_CODE": "5", "NAME": "새솔보", "STA1": "NO.4",
                              "CP_DATE": "1994", "STRU_FA": "고정보", "MAP_NO2": "부-5", "M_DATE": "2010-01-15"})
        self.insert("HADA5", {"R_STREAM": MAIN, "F_CODE": "S08", "S_CODE": "7", "NAME": "우성배수문",
                              "STA1": "NO.6", "CP_DATE": "1996", "STRU_FA": "철근콘크리트 수문", "MAP_NO2": "부-7",
                              "M_DATE": "2010-01-15"})
        self.insert("HADA5", {"R_STREAM": MAIN, "F_CODE": "S10", "S_CODE": "99", "NAME": "가상선착장",
                              "M_DATE": "2010-01-15"})
        update("HADA6", key1, {"F_CODE": "M01", "R_NO": "1", "MAP_NO1": "표-1", "DO": "충청남도", "GUN": "공주시",
                               "MYUN": "웅진동", "RI": "상리", "SD_NO1": "BM", "SD_NO2": "1", "LR": "좌안",
                               "EL": 35.125, "X": 212345.678, "Y": 0.0, "SUR_YEAR": "2005-10-10", "SURVEYOR": "김측량",
                               "LAY_YEAR": "2005-10-10", "LAYER": "대전지방국토관리청", "REMARK1": "제방 위"})
        self.insert("HADA6", {"R_STREAM": MAIN, "F_CODE": "M01", "S_CODE": "8", "SD_NO1": "BM", "SD_NO2": "8",
                              "EL": 1234.5, "X": 0.0, "Y": 345678.9, "MD_DATE": "2010-01-15"})
        update("HADA7", key1, {"F_CODE": "B01", "S_CODE": "2", "MB": "본류", "LR": "우안", "BANK": banks[1]["NAME"],
                               "LENGTH1": 1250.0, "LENGTH2": 830.5, **st("S", "가척", 3, 0), **st("E", "우성", 7, None),
                               "S_DATE": "2001", "E_DATE": "2003", "COST": 3500000000.0, "REMARK1": "1차 개수",
                               "MAP_NO1": "기-2"})
        update("S_HADA7", {"R_STREAM": MAIN, "HADA7_CODE": "1"},
               {"F_CODE": "B01", "HADA7_CODE": "2", "S_GU1_NO1": 3, "S_GU1_NO2": 0, "E_GU1_NO1": 7, "E_GU1_NO2": None,
                "S_GU2_NO1": 4, "S_GU2_NO2": 20, "E_GU2_NO1": 5, "E_GU2_NO2": 40, "DISC2": "블록 호안",
                "S_GU5_NO1": 6, "E_GU5_NO1": 6, "E_GU5_NO2": 10, "DISC5": "용지 매수", "REMARK1": "준공"})
        self.insert("S_HADA7", {"R_STREAM": MAIN, "F_CODE": "B01", "S_CODE": "2", "HADA7_CODE": "2",
                                "S_DATE": "2006", "E_DATE": "2007", "S_GU3_NO1": 5, "E_GU3_NO1": 5,
                                "DISC3": "배수문 1개소", "S_GU4_NO1": 1, "S_GU4_NO2": 15, "E_GU4_NO1": 2,
                                "DISC4": "산책로", "COST": 120000000.0})
        self.insert("HADA7", {"R_STREAM": MAIN, "F_CODE": "B02", "S_CODE": "8", "MB": "지류", "LR": "좌안",
                              "BANK": banks[7]["NAME"], **st("S", "석성", 19, None), **st("E", "석성", 20, 0),
                              "MAP_NO1": "기-8", "M_DATE": "2010-01-15"})
        self.insert("S_HADA7", {"R_STREAM": MAIN, "F_CODE": "B02", "S_CODE": "3", "HADA7_CODE": "8",
                                "S_DATE": "2009", "E_DATE": "2010", "S_GU1_NO1": 19, "E_GU1_NO1": 20,
                                "DISC1": "석성 축제", "COST": 50000000.0})
        self.insert("HADA7", {"R_STREAM": MAIN, "F_CODE": "B01", "S_CODE": "99", "MB": "본류", "BANK": "없는제",
                              "M_DATE": "2010-01-15"})
        update("HADA8", key1, {"F_CODE": "B01", "S_CODE": "3", "BANK": banks[2]["NAME"], "MB": "본류", "LR": "좌안",
                               "LENGTH1": 400.0, **st("S", "곰나루", 8, 0), **st("E", "곰나루", 9, 40),
                               "S_DATE": "2004", "E_DATE": "2005", "COST": 900000000.0, "BANK_MAINT": "2",
                               "REMARK1": "저수호안", "MAP_NO1": "저-3"})
        update("S_HADA8", {"R_STREAM": MAIN, "HADA8_CODE": "1"},
               {"F_CODE": "B01", "HADA8_CODE": "3", "S_GU1_NO1": 8, "S_GU1_NO2": 0, "E_GU1_NO1": 9, "E_GU1_NO2": 40,
                "S_GU2_NO1": 8, "S_GU2_NO2": 50, "E_GU2_NO1": 8, "DISC2": "수제 3기", "REMARK1": "완료"})
def old_water_use(b):
    """More rows of the old water-use register: water-use permits on a weir
    (STV014) and a sluice (STV016) of the structures, one on another river,
    and the dam 가람댐 (S03, serial 3) with its equipment; the first rows of
    SUGA1 and SUNA1 (kinds W01 and S03 serial 1) have no map object."""
    GAP = "300120000"
    b.insert("SUGA1", {"R_STREAM": MAIN, "F_CODE": "S05", "S_CODE": "4", "CLASS": "취수", "R_SORT": "국가",
                       "R_TITLE": "금강", "NAME": "누리보 취수구", "OBJECT": "농업용수", "NO1": "2", "NO2": "1",
                       "MAP_NO": "수-2", "OFFICE": "공주시", "USE_W": "1200㎥/일", "STA1": "8+0",
                       "STA2": "8+20", "P_NAME": "누리 농업협동조합", "M_DATE": "2011-03-02"})
    b.insert("SUGA1", {"R_STREAM": MAIN, "F_CODE": "S08", "S_CODE": "7", "CLASS": "배수", "R_SORT": "국가",
                       "R_TITLE": "금강", "NAME": "우성 배수장", "OBJECT": "배수", "NO1": "3", "NO2": "",
                       "MAP_NO": "수-3", "OFFICE": "부여군", "USE_W": "800㎥/일", "STA1": "12+0",
                       "P_NAME": "우성 배수관리소", "M_DATE": "2012-05-20"})
    b.insert("SUGA1", {"R_STREAM": GAP, "F_CODE": "W01", "S_CODE": "1", "CLASS": "취수", "R_SORT": "지방",
                       "R_TITLE": "갑천", "NAME": "갑천 취수장", "OBJECT": "생활용수", "NO1": "1",
                       "MAP_NO": "갑-1", "OFFICE": "대전광역시", "USE_W": "300㎥/일", "STA1": "1+0",
                       "STA2": "1+10", "P_NAME": "대전 상수도사업본부", "M_DATE": "2009-09-09"})
    b.insert("SUGA2", {"R_STREAM": MAIN, "F_CODE": "S05", "S_CODE": "4", "NAME1": "취수문", "CP_DATE": "2005-11-30",
                       "STR_FA": "강재 수문 2련", "NAME2": "도수로", "OBJECT": "농업용수 공급", "WORKER1": "누리건설",
                       "NO1": "2", "AD_DATE": "2005-03-15", "AD_PER1_S": "2005-03-15", "AD_PER1_E": "2015-03-14",
                       "AD_PER2_S": "2015-03-15", "AD_PER2_E": "2025-03-14", "CH_NO": "1",
                       "CH_DATE": "2015-03-15", "CH_NOTE": "허가기간 연장", "REMARK1": "갈수기 취수 제한",
                       "M_DATE": "2011-03-02"})
    b.insert("SUGA2", {"R_STREAM": MAIN, "F_CODE": "S08", "S_CODE": "7", "NAME1": "배수문", "CP_DATE": "1998-07-01",
                       "AD_DATE": "1997-12-01", "M_DATE": "2012-05-20"})
    b.insert("SUNA1", {"R_STREAM": MAIN, "F_CODE": "S03", "S_CODE": "3", "NAME": "금강", "SORT": "국가",
                       "FORM": "콘크리트 중력식", "L_STA": "15+0", "R_STA": "15+20", "EL1": 48.5, "EL2": 12.25,
                       "LENGTH": 310.0, "UP_SLOPE": "0.2", "WIDTH": 8.0, "L_WIDTH": 42.75, "VOLUMNE": 152000.0,
                       "DO_SLOPE": "0.8", "AREA1": 1850.0, "AREA2": 14.2, "VOL1": 790.0, "VOL2": 520.0,
                       "R_SORT": "하류", "F_DIST": 2.5, "N_DIST": 4.0, "P_WL": 80.5, "N_WL": 76.0, "L_WL": 60.0,
                       "P_USE1": 30.0, "P_USE2": 20.0, "A_USE1": 5.0, "A_USE2": 3.0, "I_USE1": 2.0,
                       "I_USE2": 1.5, "D_USE1": 4.0, "D_USE2": 3.5, "OFFICE": "대전지방국토관리청", "NO1": "2",
                       "MAP_NO": "댐-2", "M_DATE": "2010-06-30", "DAM_NAME": "가람 조정지댐", "OBJECT": "용수공급",
                       "WORKER": "가람수자원", "NO2": "2", "REMARKS": "조정지", "REMARK1": "수문 5문"})
    b.insert("SUNA2", {"R_STREAM": MAIN, "F_CODE": "S03", "S_CODE": "3", "EQ1": "여수로 5문", "EQ2": "방류관 2조",
                       "EQ3": "취수탑 1기", "EQ4": "집수정", "EQ5": "수위계 3개소", "EQ6": "통보국 1개소",
                       "EQ7": "경보국 4개소", "EQ8": "관리교", "AD_PER_S": "1990-01-01", "AD_PER_E": "2030-12-31",
                       "AD_DATE": "1989-11-20", "TERM_S": "1990-03-01", "TERM_E": "1994-12-31",
                       "WORKER": "가람건설", "CH_NO": "1", "CH_DATE": "2004-04-04", "CH_NOTE": "여수로 증설",
                       "REMARK1": "비상방류 설비 포함"})


def write_dxf(path, title, kind, k):
    import ezdxf
    doc = ezdxf.new("R2000")
    doc.encoding = "cp949"  # texts in CP949 ($DWGCODEPAGE ANSI_949), as the office's drawings hold them
    doc.layers.add("FRAME", color=7)
    doc.layers.add("SECTION", color=1)
    doc.layers.add("TEXT", color=3)
    msp = doc.modelspace()
    if kind == "sheet":  # cadastral sheets stand upright
        msp.add_lwpolyline([(0, 0), (100, 0), (100, 200), (0, 200)], close=True, dxfattribs={"layer": "FRAME"})
        msp.add_lwpolyline([(20, 20), (80, 20), (80, 120), (50, 180), (20, 120), (20, 20)],
                           dxfattribs={"layer": "SECTION"})
        msp.add_text(title, dxfattribs={"layer": "TEXT", "height": 4}).set_placement((10, 190))
        doc.saveas(path)
        return
    msp.add_lwpolyline([(0, 0), (200, 0), (200, 100), (0, 100)], close=True, dxfattribs={"layer": "FRAME"})
    if kind == "cross":
        pts = [(10, 80), (40, 78), (60, 40), (100, 30 - k % 5), (140, 40), (160, 78), (190, 80)]
    elif kind == "long":
        pts = [(10 + 9 * i, 80 - 2.5 * i) for i in range(21)]
    else:
        pts = [(20, 20), (180, 20), (180, 70), (120, 90), (20, 70), (20, 20)]
    msp.add_lwpolyline(pts, dxfattribs={"layer": "SECTION"})
    msp.add_text(title, dxfattribs={"layer": "TEXT", "height": 4}).set_placement((10, 90))
    doc.saveas(path)


def write_jpeg(path, label, shade):
    convert = shutil.which("convert")
    if not convert:
        sys.exit("make_sample_map: ImageMagick's convert is needed for the pictures")
    subprocess.run([convert, "-size", "160x120", "xc:#%02x%02x%02x" % (shade, 200 - shade // 2, 160),
                    "-fill", "black", "-draw", "rectangle 10,10 150,110", "-fill", "white",
                    "-draw", "rectangle 20,20 140,100", "-quality", "80", "-strip", path], check=True)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", required=True)
    ap.add_argument("--boundaries", default=BOUNDARIES)
    args = ap.parse_args()
    out = os.path.abspath(args.out)
    mapdir = os.path.join(out, "금강")
    if os.path.isdir(mapdir):
        shutil.rmtree(mapdir)
    os.makedirs(mapdir)
    schema = open(SCHEMA, encoding="utf-8").read()

    dbfile = os.path.join(mapdir, "금강.mdb")
    db = sqlite3.connect(dbfile)
    db.executescript(schema)
    geo = sample_layers.Geometry(args.boundaries)
    builder = Builder(db, districts(args.boundaries), geo)
    builder.build()
    old_water_use(builder)
    # The layers, for make_sample_layers (beside the map, not in it).
    layers = sample_layers.build(geo, db, MUNICIPALITIES, PROVINCES)
    with open(os.path.join(out, "sample-layers.json"), "w", encoding="utf-8") as f:
        json.dump(sample_layers.document(layers), f, ensure_ascii=False, separators=(",", ":"))

    cad = os.path.join(mapdir, "CadData")
    folders = {"종단도": [("V001", "long")], "횡단도": [("H%03d" % k, "cross") for k in range(21)],
               "무제부지적도": [("J%03d" % k, "sheet") for k in range(1, 4)],
               "구조물도": [("S%03d" % k, "plan") for k in range(1, 12)]}
    for folder, files in folders.items():
        os.makedirs(os.path.join(cad, folder))
        for k, (name, kind) in enumerate(files):
            if name == "H004":
                continue  # listed in CROSS, missing on purpose
            path = os.path.join(cad, folder, name + ".DXF")
            write_dxf(path, "%s %s" % (folder, name), kind, k)
            if name == "H003":
                with open(path, "r+b") as f:  # damaged on purpose: cut short
                    f.truncate(os.path.getsize(path) // 3)

    pictures = []
    for k in range(8):
        for kind in ("B", "C"):
            pictures.append((os.path.join("Image", "제방상세"), "B%d%s1" % (k + 1, kind)))
    for k in range(5):
        for kind in ("Y", "T", "U"):
            pictures.append((os.path.join("Image", "인허가"), "A%d%s" % (k + 1, kind)))
    for k in range(5):
        for kind in ("P", "T", "J"):
            pictures.append((os.path.join("Image", "인허가"), "H%d%s1" % (k + 1, kind)))
    for k, (folder, name) in enumerate(pictures):
        os.makedirs(os.path.join(mapdir, folder), exist_ok=True)
        write_jpeg(os.path.join(mapdir, folder, name + ".jpg"), name, (37 * k) % 200)

    # The levee works' drawings: standard cross-sections and site plans.
    for k in range(8):
        for kind, shape in (("C", "cross"), ("B", "plan")):
            write_dxf(os.path.join(mapdir, "Image", "제방상세", "B%d%s1.DXF" % (k + 1, kind)),
                      "제방상세 B%d%s1" % (k + 1, kind), shape, k)

    first = os.path.join(mapdir, pictures[0][0], pictures[0][1] + ".jpg")
    with open(first, "rb") as f:
        db.execute("INSERT INTO IMAGE_ VALUES (?,?,?,?,?,?,?,?)",
                   (MAIN, "1", "1", "B1B1.jpg", "우성제 전경", PEOPLE[0], "2010-05-01", f.read()))
    db.commit()
    db.close()

    common = os.path.join(out, "IndexMap")
    os.makedirs(common, exist_ok=True)
    cfile = os.path.join(common, "하천코드테이블.mdb")
    if os.path.exists(cfile):
        os.remove(cfile)
    cdb = sqlite3.connect(cfile)
    cdb.executescript(schema)
    src = sqlite3.connect(dbfile)
    for table in ("CODETABLE", "APPROVAL_CODE", "LAYER", "DONG", "INDEX_HACODE"):
        rows = src.execute('SELECT * FROM "%s"' % table).fetchall()
        if rows:
            cdb.executemany('INSERT INTO "%s" VALUES (%s)' % (table, ",".join("?" * len(rows[0]))), rows)
    cdb.commit()
    cdb.close()
    src.close()


if __name__ == "__main__":
    main()
