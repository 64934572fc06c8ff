#!/usr/bin/env python3
"""Checks the readable sources of the sample port data before they are built into "ports.ptd".

Run from anywhere: python3 data/ports/check.py [folder]. Exits with 1 when an error is found;
warnings (near-duplicate positions) do not fail the run. See README.md for every column.
"""
import csv
import math
import re
import sys
from pathlib import Path

HEADERS = {
    "ports.csv": ["id", "wpid", "name", "country_name", "country_code", "un_code", "hx_code",
                  "latitude", "longitude", "time_gap", "class", "eu_ets", "eca", "region", "remark"],
    "aliases.csv": ["name", "port_id", "port_name"],
    "routing_points.csv": ["wpid", "name", "hx_code", "latitude", "longitude", "time_gap", "class",
                           "region", "remark"],
    "routing_point_map.csv": ["rp_wpid", "map_wpid", "rp_name", "label", "latitude", "longitude"],
    "turn_pairs.csv": ["rp_wpid", "turn_wpid", "rp_name", "turn_name"],
}

# Widths of the text fields of the 460-byte port record, in bytes of the ANSI code page.
NAME_BYTES, COUNTRY_BYTES, CODE_BYTES, REMARK_BYTES = 50, 50, 9, 300
MIN_PORTS = 300
RP_SUFFIX = " (RP)"

# EU member states, the EEA states of the emission trading scheme and the outermost regions
# that carry their own ISO code.
EU_ETS_CODES = set("AT BE BG HR CY CZ DK EE FI FR DE GR HU IE IT LV LT LU MT NL PL PT RO SK SI ES SE".split()) \
    | {"NO", "IS"} | {"RE", "MQ", "GP", "GF", "YT", "MF"}

ECA_VALUES = {"", "NorthSea", "Baltic", "NorthAmerica", "USCaribbean", "ChinaDomestic", "Mediterranean"}

# Generous boxes (lat min, lat max, then one or more lon ranges) that catch swapped signs
# and ports filed under the wrong region.
REGIONS = {
    "NorthEurope": (36, 72, [(-25, 32)]),
    "AtlanticIslands": (27, 40, [(-32, -13)]),
    "Baltic": (53, 66, [(9, 31)]),
    "Mediterranean": (29, 46, [(-6, 37)]),
    "BlackSea": (40, 48, [(27, 42)]),
    "WestAfrica": (-18, 36, [(-26, 15)]),
    "SouthAfrica": (-36, -22, [(14, 33)]),
    "EastAfrica": (-27, 13, [(32, 58)]),
    "RedSea": (12, 32, [(32, 45)]),
    "PersianGulf": (16, 31, [(47, 61)]),
    "India": (4, 26, [(62, 93)]),
    "SouthEastAsia": (-11, 22, [(94, 141)]),
    "China": (18, 41, [(107, 123)]),
    "Korea": (33, 39, [(125, 130)]),
    "Japan": (24, 46, [(127, 146)]),
    "RussianFarEast": (42, 60, [(130, 160)]),
    "AustraliaNZ": (-47, -10, [(113, 179)]),
    "PacificIslands": (-25, 23, [(140, 180), (-180, -145)]),
    "USEast": (24, 46, [(-82, -66)]),
    "USGulf": (24, 31, [(-98, -81)]),
    "USWest": (32, 62, [(-170, -116)]),
    "GreatLakes": (41, 49, [(-93, -79)]),
    "Canada": (42, 59, [(-131, -52)]),
    "Caribbean": (10, 33, [(-88, -59)]),
    "CentralAmerica": (7, 32, [(-117, -77)]),
    "SouthAmerica": (-57, 12, [(-82, -34)]),
    "Arctic": (60, 80, [(-55, 45)]),
    "Inland": (-90, 90, [(-180, 180)]),
}
REQUIRED_REGIONS = ["NorthEurope", "Baltic", "Mediterranean", "BlackSea", "WestAfrica", "SouthAfrica",
                    "EastAfrica", "RedSea", "PersianGulf", "India", "SouthEastAsia", "China", "Japan",
                    "Korea", "AustraliaNZ", "PacificIslands", "USEast", "USGulf", "USWest", "Canada",
                    "Caribbean", "CentralAmerica", "SouthAmerica"]

# The alias rules of the port data file: upper-cased text that a country name contains.
ALIAS_RULES = ["CANADA", "U.S.A -", "U.K.", "AUSTRALIA ", "SOUTH KOREA", "U.A.E", "F.Y.R.O.M. (MACEDONIA)"]
# Country names that ports of these codes must carry so that the alias rules find them.
COUNTRY_FORMS = {
    "US": lambda c: c.startswith("U.S.A - "),
    "AU": lambda c: c.startswith("Australia "),
    "CA": lambda c: "CANADA" in c.upper(),
    "GB": lambda c: c == "U.K.",
    "KR": lambda c: c == "South Korea",
    "AE": lambda c: c == "U.A.E",
    "MK": lambda c: c == "F.Y.R.O.M. (Macedonia)",
}

COORD_RE = re.compile(r"^-?\d{1,3}\.\d{4}$")
GAP_RE = re.compile(r"^-?\d{1,2}\.\d{2}$")
LOCODE_RE = re.compile(r"^[A-Z]{2}[A-Z2-9]{3}$")
BRACKET_RE = re.compile(r"\(([A-Z]{2})\)")
# Largest plausible distance between a place and the meridian of its time gap, in degrees.
MAX_GAP_OFFSET = 40.0


class Report:
    def __init__(self):
        self.errors = []
        self.warnings = []

    def error(self, where, text):
        self.errors.append(f"{where}: {text}")

    def warn(self, where, text):
        self.warnings.append(f"{where}: {text}")


def read(folder, name, report):
    path = folder / name
    with path.open(encoding="utf-8", newline="") as f:
        rows = list(csv.reader(f))
    if not rows or rows[0] != HEADERS[name]:
        report.error(name, f"header must be {','.join(HEADERS[name])}")
        return []
    out = []
    for n, row in enumerate(rows[1:], start=2):
        where = f"{name}:{n}"
        if len(row) != len(HEADERS[name]):
            report.error(where, f"{len(row)} fields, expected {len(HEADERS[name])}")
            continue
        out.append((where, dict(zip(HEADERS[name], row))))
    return out


def ansi_text(report, where, field, value, width, required=True):
    if required and not value.strip():
        report.error(where, f"{field} is empty")
        return
    if value != value.strip():
        report.error(where, f"{field} has leading or trailing blanks")
    try:
        size = len(value.encode("cp1252"))
    except UnicodeEncodeError:
        report.error(where, f"{field} {value!r} has characters outside the ANSI code page (Windows-1252)")
        return
    if size > width:
        report.error(where, f"{field} {value!r} is {size} bytes, the record holds {width}")


def integer(report, where, field, value, low, high=2**31 - 1):
    if not re.fullmatch(r"-?\d+", value):
        report.error(where, f"{field} {value!r} is not an integer")
        return None
    number = int(value)
    if not low <= number <= high:
        report.error(where, f"{field} {number} outside {low}..{high}")
        return None
    return number


def position(report, where, row):
    lat, lon = row["latitude"], row["longitude"]
    if not COORD_RE.match(lat) or not COORD_RE.match(lon):
        report.error(where, f"position {lat} {lon} must be decimal degrees with 4 decimals")
        return None
    lat, lon = float(lat), float(lon)
    if not (-90 <= lat <= 90 and -180 <= lon <= 180):
        report.error(where, f"position {lat} {lon} out of range")
        return None
    return lat, lon


def time_gap(report, where, value, lon):
    if not GAP_RE.match(value):
        report.error(where, f"time_gap {value!r} must be hours.minutes with two decimals")
        return
    sign = -1 if value.startswith("-") else 1
    hours, minutes = value.lstrip("-").split(".")
    if minutes not in ("00", "30", "45"):
        report.error(where, f"time_gap {value} has minutes {minutes}: only 00, 30 and 45 occur")
    gap_hours = sign * (int(hours) + int(minutes) / 60)
    if not -12 <= gap_hours <= 14:
        report.error(where, f"time_gap {value} out of -12..14")
    if lon is not None:
        offset = abs((gap_hours * 15 - lon + 180) % 360 - 180)
        if offset > MAX_GAP_OFFSET:
            report.error(where, f"time_gap {value} is {offset:.0f} degrees from longitude {lon}: sign?")


def in_region(report, where, region, pos):
    if region not in REGIONS:
        report.error(where, f"region {region!r} unknown")
        return
    if pos is None:
        return
    lat_min, lat_max, lon_ranges = REGIONS[region]
    lat, lon = pos
    if not (lat_min <= lat <= lat_max and any(a <= lon <= b for a, b in lon_ranges)):
        report.error(where, f"position {lat} {lon} lies outside region {region}")


def distance_km(a, b):
    lat1, lon1, lat2, lon2 = map(math.radians, (a[0], a[1], b[0], b[1]))
    h = math.sin((lat2 - lat1) / 2) ** 2 + math.cos(lat1) * math.cos(lat2) * math.sin((lon2 - lon1) / 2) ** 2
    return 12742 * math.asin(min(1, math.sqrt(h)))


class Names:
    """Names of all records, compared as the port data file compares them (upper-cased)."""

    def __init__(self, report):
        self.report = report
        self.seen = {}

    def add(self, where, name):
        key = name.upper()
        if key in self.seen:
            self.report.error(where, f"name {name!r} repeats {self.seen[key]}")
        else:
            self.seen[key] = where


def check_ports(rows, report, names, wpids):
    ports = {}
    hx_codes = {}
    country_codes = {}
    for where, r in rows:
        pid = integer(report, where, "id", r["id"], 1)
        wpid = integer(report, where, "wpid", r["wpid"], 1)
        ansi_text(report, where, "name", r["name"], NAME_BYTES)
        names.add(where, r["name"])
        if r["name"].endswith(RP_SUFFIX):
            report.error(where, f"port name ends in {RP_SUFFIX!r}, which marks routing points")
        ansi_text(report, where, "country_name", r["country_name"], COUNTRY_BYTES)
        if r["country_name"].upper() == "ROUTING POINTS":
            report.error(where, "country 'Routing Points' is reserved for routing points")
        cc = r["country_code"]
        if not re.fullmatch(r"[A-Z]{2}", cc):
            report.error(where, f"country_code {cc!r} must be two capital letters")
        form = COUNTRY_FORMS.get(cc)
        if form and not form(r["country_name"]):
            report.error(where, f"country {r['country_name']!r} of code {cc} does not match its alias rule")
        previous = country_codes.setdefault(r["country_name"], cc)
        if previous != cc:
            report.error(where, f"country {r['country_name']!r} has codes {previous} and {cc}")
        for code in BRACKET_RE.findall(r["name"]):
            if code != cc:
                report.error(where, f"name carries ({code}) but the country code is {cc}")
        if not LOCODE_RE.match(r["un_code"]):
            report.error(where, f"un_code {r['un_code']!r} is not a five-character UN/LOCODE")
        elif r["un_code"][:2] != cc:
            report.error(where, f"un_code {r['un_code']} does not begin with the country code {cc}")
        ansi_text(report, where, "hx_code", r["hx_code"], CODE_BYTES)
        if r["hx_code"] in hx_codes:
            report.error(where, f"hx_code {r['hx_code']} repeats {hx_codes[r['hx_code']]}")
        hx_codes[r["hx_code"]] = where
        pos = position(report, where, r)
        time_gap(report, where, r["time_gap"], pos[1] if pos else None)
        integer(report, where, "class", r["class"], 0, 35)
        if r["eu_ets"] not in ("0", "1"):
            report.error(where, f"eu_ets {r['eu_ets']!r} must be 0 or 1")
        elif (r["eu_ets"] == "1") != (cc in EU_ETS_CODES):
            report.error(where, f"eu_ets {r['eu_ets']} does not fit country code {cc}")
        if r["eca"] not in ECA_VALUES:
            report.error(where, f"eca {r['eca']!r} unknown")
        in_region(report, where, r["region"], pos)
        ansi_text(report, where, "remark", r["remark"], REMARK_BYTES, required=False)
        if pid is not None:
            if pid in ports:
                report.error(where, f"id {pid} repeats {ports[pid]['where']}")
            ports[pid] = dict(r, where=where, pos=pos)
        if wpid is not None:
            if wpid in wpids:
                report.error(where, f"wpid {wpid} repeats {wpids[wpid]}")
            wpids[wpid] = where
    return ports


def check_aliases(rows, report, names, ports):
    for where, r in rows:
        ansi_text(report, where, "name", r["name"], NAME_BYTES)
        names.add(where, r["name"])
        pid = integer(report, where, "port_id", r["port_id"], 1)
        port = ports.get(pid)
        if port is None:
            report.error(where, f"port_id {r['port_id']} is not a port of ports.csv")
        elif port["name"] != r["port_name"]:
            report.error(where, f"port_name {r['port_name']!r} is not the name of port {pid} ({port['name']!r})")


def check_routing_points(rows, report, names, wpids, hx_codes):
    rps = {}
    for where, r in rows:
        wpid = integer(report, where, "wpid", r["wpid"], 1)
        name = r["name"]
        ansi_text(report, where, "name", name, NAME_BYTES)
        names.add(where, name)
        if not name.endswith(RP_SUFFIX) or len(name) <= len(RP_SUFFIX):
            report.error(where, f"routing-point name {name!r} must end in {RP_SUFFIX!r}")
        ansi_text(report, where, "hx_code", r["hx_code"], CODE_BYTES)
        if r["hx_code"] in hx_codes:
            report.error(where, f"hx_code {r['hx_code']} repeats a port code")
        pos = position(report, where, r)
        time_gap(report, where, r["time_gap"], pos[1] if pos else None)
        integer(report, where, "class", r["class"], 1, 35)
        in_region(report, where, r["region"], pos)
        ansi_text(report, where, "remark", r["remark"], REMARK_BYTES, required=False)
        if wpid is not None:
            if wpid in wpids:
                report.error(where, f"wpid {wpid} repeats {wpids[wpid]}")
            wpids[wpid] = where
            rps[wpid] = dict(r, where=where, pos=pos)
    return rps


def routing_point(report, where, row, rps):
    """The routing point that the row's rp_wpid names, checked against its rp_name; None if there is none."""
    rp = rps.get(integer(report, where, "rp_wpid", row["rp_wpid"], 1))
    if rp is None:
        report.error(where, f"rp_wpid {row['rp_wpid']} is not a routing point")
    elif rp["name"] != row["rp_name"]:
        report.error(where, f"rp_name {row['rp_name']!r} is not {rp['name']!r}")
    return rp


def check_map(rows, report, wpids, rps):
    mapped = {}
    for where, r in rows:
        rp = routing_point(report, where, r, rps)
        map_wpid = integer(report, where, "map_wpid", r["map_wpid"], 1)
        if map_wpid is not None:
            if map_wpid in wpids:
                report.error(where, f"map_wpid {map_wpid} is the way point of a record ({wpids[map_wpid]})")
            if map_wpid in mapped:
                report.error(where, f"map_wpid {map_wpid} repeats {mapped[map_wpid]}: the file keeps one pair per key")
            mapped[map_wpid] = where
        ansi_text(report, where, "label", r["label"], 200)
        pos = position(report, where, r)
        if rp is not None and pos is not None and rp["pos"] is not None:
            km = distance_km(pos, rp["pos"])
            if km > 300:
                report.error(where, f"mapped way point lies {km:.0f} km from {rp['name']}")


def check_turns(rows, report, wpids, rps, records):
    seen = set()
    for where, r in rows:
        rp = routing_point(report, where, r, rps)
        turn = integer(report, where, "turn_wpid", r["turn_wpid"], 1)
        if turn is not None:
            if turn not in wpids:
                report.error(where, f"turn_wpid {turn} is not the way point of any record")
            elif records.get(turn) != r["turn_name"]:
                report.error(where, f"turn_name {r['turn_name']!r} is not {records.get(turn)!r}")
            if str(turn) == r["rp_wpid"]:
                report.error(where, "a routing point is not its own alternative")
        key = (r["rp_wpid"], r["turn_wpid"])
        if key in seen:
            report.error(where, f"turn pair {key} repeats")
        seen.add(key)


def check_coverage(report, ports, alias_rows, rps):
    if len(ports) < MIN_PORTS:
        report.error("ports.csv", f"{len(ports)} ports, at least {MIN_PORTS} wanted")
    regions = {p["region"] for p in ports.values()}
    for region in REQUIRED_REGIONS:
        if region not in regions:
            report.error("ports.csv", f"no port in region {region}")
    ecas = {p["eca"] for p in ports.values()}
    for eca in sorted(ECA_VALUES - {""}):
        if eca not in ecas:
            report.error("ports.csv", f"no port inside ECA {eca}")
    countries = [p["country_name"].upper() for p in ports.values()]
    for rule in ALIAS_RULES:
        if not any(rule in c for c in countries):
            report.error("ports.csv", f"no country name for the alias rule {rule!r}")
    if "CANADA" not in countries:
        report.error("ports.csv", "no port whose country is exactly 'Canada'")
    if not any(BRACKET_RE.search(p["name"]) for p in ports.values()):
        report.error("ports.csv", "no port name that carries its country code in brackets")
    if not any("exception at berth" in p["remark"].lower() for p in ports.values()):
        report.error("ports.csv", "no port with the at-berth exception remark")
    if not alias_rows:
        report.error("aliases.csv", "no alternative names")
    if not rps:
        report.error("routing_points.csv", "no routing points")


def check_near_duplicates(report, ports):
    items = [(p["where"], p["name"], p["pos"]) for p in ports.values() if p["pos"]]
    items.sort(key=lambda item: item[2][0])
    for i, (where, name, pos) in enumerate(items):
        for other_where, other_name, other_pos in items[i + 1:]:
            if other_pos[0] - pos[0] > 0.02:
                break
            if distance_km(pos, other_pos) < 1.0:
                report.warn(where, f"{name} lies within 1 km of {other_name} ({other_where})")


def main():
    folder = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent
    report = Report()
    data = {name: read(folder, name, report) for name in HEADERS}
    names = Names(report)
    wpids = {}
    ports = check_ports(data["ports.csv"], report, names, wpids)
    check_aliases(data["aliases.csv"], report, names, ports)
    hx_codes = {p["hx_code"] for p in ports.values()}
    rps = check_routing_points(data["routing_points.csv"], report, names, wpids, hx_codes)
    records = {int(p["wpid"]): p["name"] for p in ports.values() if p["wpid"].isdigit()}
    records.update({w: rp["name"] for w, rp in rps.items()})
    check_map(data["routing_point_map.csv"], report, wpids, rps)
    check_turns(data["turn_pairs.csv"], report, wpids, rps, records)
    check_coverage(report, ports, data["aliases.csv"], rps)
    check_near_duplicates(report, ports)

    for text in report.warnings:
        print("warning:", text)
    for text in report.errors:
        print("error:", text)
    eu_names = sum(1 for p in ports.values() if p["eu_ets"] == "1") + sum(
        1 for _, a in data["aliases.csv"]
        if a["port_id"].isdigit() and ports.get(int(a["port_id"]), {}).get("eu_ets") == "1")
    print(f"{len(ports)} ports, {len(data['aliases.csv'])} alternative names, {len(rps)} routing points, "
          f"{len(data['routing_point_map.csv'])} map pairs, {len(data['turn_pairs.csv'])} turn pairs, "
          f"{eu_names} EU ETS names; {len(report.errors)} errors, {len(report.warnings)} warnings")
    return 1 if report.errors else 0


if __name__ == "__main__":
    sys.exit(main())
