#!/usr/bin/env python3
"""Writes data/model_database.sql, the model database we ship, from data/setting_names.txt.

setting_names.txt lists every setting name the program looks up in a model's configuration
table, per family (family<TAB>name). Each model gets one configuration table holding the names of
the families its pages and steps use, with the factory defaults below and plain values otherwise
(State 1, MinimumValue 0, MaximumValue 255 or the default when that is larger). Run from the
repository root:  python3 tools/gen_model_db.py
"""
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# Which name lists a configuration table holds, by the device family of its model.
TABLE_FAMILIES = {
    "dome": ["zephra"],
    "camera": ["fixed-camera"],             # device types 2 and 5
    "quarn": ["fixed-camera", "platform", "plexa"],  # device types 9 and 10
    "plexa": ["plexa", "platform", "fixed-camera"],  # device type 8
    "calyx": ["calyx", "plexa"],            # device type 4 (the first series uses the Plexa pages)
    "tarn": ["tarn"],
}

# Factory defaults of the dome families (the values the defaults routines build in).
DOME_DEFAULTS = {
    "WhiteBalance": 0, "GainControl": 1, "MaxGainLevel": 6, "Sharpness": 6, "SyncMode": 0,
    "LineLockDelay": 0, "Shutter": 60, "NightMode": 2, "NightModeThreshold": 30,
    "NightModeColor": 0, "Stabilization": 1, "BackLightComp": 0, "AutoFocus": 2, "AutoIris": 0,
    "AutoIrisLevel": 8, "IrisSpeed": 5, "FocusSpeed": 2, "MaxZoomSpeed": 1, "DigitalZoom": 1,
    "ZoomPolarity": 0, "FocusPolarity": 0, "IrisPolarity": 0, "AutoPanSpeed": 30,
    "TourPeriod": 2, "PTZFixedSpeed": 4, "Inactivity": 0, "InactivityPeriod": 11, "Swivex": 1,
    "Tracker": 0, "TrackerCommunication": 1, "CameraHeight": 12, "TitleOSD": 2, "CameraOSD": 1,
    "Language": 9, "DisplayPosition": 0,  # English: a code both domes list
}
ZEPHRA_DEFAULTS = dict(DOME_DEFAULTS)
ZEPHRA_DEFAULTS.update({"AlarmGoto%d" % n: n for n in range(1, 5)})
ZEPHRA_DEFAULTS.update({"AlarmOSD%d" % n: 1 for n in range(1, 5)})

TARN_DEFAULTS = dict(DOME_DEFAULTS)
TARN_DEFAULTS.update({
    "SyncMode": 1, "AutoSlowShutterMin": 4, "SeekroTimeOutPeriod": 5, "SeekroTimeoutPeriod": 5,
    "Pre-Comp": 1, "Illuminator Setup": 1, "NoiseReductionMode": 1, "NoiseReductionLevel": 3,
    "AlarmRuleInputs": 65535, "AlarmRuleOutputs": 65535,
    # Counts whose MaximumValue sizes the migration transfers and the pages.
    "Prepositions": 99, "PrivacyMasks": 24, "VirtualMasks": 24, "ROI": 10,
})
COUNT_NAMES = {"Prepositions", "PrivacyMasks", "VirtualMasks", "ROI"}

FAMILY_DEFAULTS = {"zephra": ZEPHRA_DEFAULTS, "tarn": TARN_DEFAULTS}

# Defaults that depend on the video standard: (NTSC, PAL). Their rows carry the standard in the
# name ("Shutter_NTSC", "Shutter_PAL"); the plain row keeps the NTSC value for older readers.
STANDARD_DEFAULTS = {
    "zephra": {"Shutter": (60, 50)},
    "tarn": {"Shutter": (60, 50), "AutoSlowShutterMin": (4, 3)},
}

# (Name, Product, Model, TableName kind, Visible). Type holds 0 on every row: the device-template
# dialog reads it as the video standards a model exists in (2 NTSC only, 3 PAL only, else both).
MODELS = []


def add(product, kind, codes, visible=1, names=None):
    for code in codes:
        name = (names or {}).get(code, code)
        MODELS.append((name, product, code, kind, visible))


ZEPHRA = ["KRM093X", "KRM092X", "KRM082X", "SQBX", "KRM072X", "KRM094X", "KRM095X"]
VANTOR_FIRST = ["KRM0335", "KRM0355", "KRM0356", "KRM0435", "KRM0440", "KRM0455"]
VANTOR_QJ = ["KRM0385", "KRM0485", "KRM0510", "KRM0610", "KRM0495", "KRM0620", "KRM0465"]
CALYX = ["KRM134X", "KRM135X", "KRM144X", "KRM145X", "KRM147X", "KRM148X", "ORVIN_QJ", "ORVIN_DN", "KDQ-480"]
TRAV = ["KPX-R26H", "KPX-R26HW", "KPX-2D10", "KPX-2D10W", "KPX-2D15", "KPX-2D15W",
        "KPX-3D10", "KPX-3D10W", "KPX-3D15", "KPX-3D15W"]
TRAV_VANTOR = ["Vantor WDR KRM0498", "Vantor QJ+ KRM 630"]  # hardware type 6 answers these too
QUARN = ["Vantor WDR KRM0498", "Vantor QJ+ KRM 630", "KWE-30 gen2", "KWR-L2/D2", "KWR-D2 - Overview",
         "RUX-5085", "KHS-5085", "KJN-9095"]
PLEXA = ["Calyx WDR KHS 498"]
TARN = ["DeZ_26DN", "DeZ_18DN", "DeZ_18COLOR", "DeZ_36DN", "Tn_500_FIXED_COLOR", "Tn_500_FIXED_DN",
        "Tn_26DN", "Tn_18DN", "Tn_18COLOR", "Tn_36DN", "Tn_300_FIXED_COLOR", "Tn_300_FIXED_DN",
        "TnB_26DN", "TnB_18DN", "TnB_18COLOR", "TnB_36DN", "Tn_200_FIXED_COLOR", "Tn_200_FIXED_DN",
        "TnORVIN_COLOR", "TnORVIN_DN"]
TARN_FIXED = [m for m in TARN if "FIXED" in m or m.startswith("TnORVIN")]
LUMO = ["Tn_Lumo", "Tn_Lumo_IP", "Tn_Lumo_H8", "Tn_Lumo_IP_H8"]
FENN = ["Fenn_600_36X_E", "Fenn_600_36X_EP", "Fenn_600_28X_E", "Fenn_600_28X_EP"]
HOLM_Z41 = ["Holm_Z41_36X_E", "Holm_Z41_28X_E", "Holm_Z41_36X_EP", "Holm_Z41_28X_EP"]
HOLM_Z17 = ["Holm_Z17_36X_E_320", "Holm_Z17_36X_E_640", "Holm_Z17_28X_E_320", "Holm_Z17_28X_E_640",
            "Holm_Z17_36X_E", "Holm_Z17_28X_E"]
HOLM_TESSEL = ["Holm_Z41_Tessel_36X_E", "Holm_Z41_Tessel_28X_E",
               "Holm_Z41_Vezodod_36X_E", "Holm_Z41_Vezodod_28X_E"]

add("Dome", "dome", ZEPHRA)
# The lookup keys the first series of device type 2 under "Vantor" and the others under
# "Vantor QJ"; the template dialog applies device type 2 only for product "Vantor", so the
# "Vantor QJ" rows are hidden and a visible "Vantor" row lists each such model.
add("Vantor", "camera", VANTOR_FIRST)
add("Vantor QJ", "camera", VANTOR_QJ, visible=0)
add("Vantor", "camera", VANTOR_QJ)
add("Calyx", "calyx", CALYX)
add("Trav", "camera", TRAV + TRAV_VANTOR)
# Device types 9 and 10 and 8 are looked up as "Vantor" and "Calyx"; their template rows carry
# the products that make the template dialog apply types 9, 10 and 8.
add("Vantor", "quarn", QUARN, visible=0)
add("Vantor WDR", "quarn", ["Vantor WDR KRM0498"])
add("Vantor QJ+", "quarn", ["Vantor QJ+ KRM 630"])
add("Vantor 7400", "quarn", ["KWE-30 gen2", "KWR-L2/D2", "KWR-D2 - Overview"])
add("Calyx 6200", "quarn", ["RUX-5085", "KHS-5085", "KJN-9095"])
add("Calyx", "plexa", PLEXA, visible=0)
add("Calyx 3R", "plexa", PLEXA)
add("Tarn", "tarn", TARN)
add("Tarn Lumo", "tarn", LUMO)
add("Fenn", "tarn", FENN)
add("HolmZ41", "tarn", HOLM_Z41)
add("HolmZ17", "tarn", HOLM_Z17)
add("HolmZ41 Tessel", "tarn", HOLM_TESSEL, visible=0)
add("HolmZ41 Vezodod", "tarn", HOLM_TESSEL)


def table_name(kind, code):
    # One table per model and firmware line; the kind keeps the name apart where one model code
    # is known to two families (Trav and Quarn answer "Vantor WDR KRM0498").
    return "Config_%s_%s" % (kind, re.sub(r"[^A-Za-z0-9]+", "_", code).strip("_"))


def sql_text(s):
    return "'" + s.replace("'", "''") + "'"


def main():
    names = {}
    with open(os.path.join(ROOT, "data", "setting_names.txt"), encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line:
                continue
            family, name = line.split("\t")
            names.setdefault(family, []).append(name)

    out = []
    out.append("-- The model database: table Model and one configuration table per model.")
    out.append("-- Generated by tools/gen_model_db.py from data/setting_names.txt; edit those, not this.")
    out.append("PRAGMA foreign_keys = OFF;")
    out.append("BEGIN TRANSACTION;")
    out.append("CREATE TABLE \"Model\" (\"Name\" TEXT(255), \"Product\" TEXT(255), \"Model\" TEXT(255), "
               "\"Firmware\" TEXT(255), \"TableName\" TEXT(255), \"Type\" INTEGER NOT NULL DEFAULT 0, "
               "\"Visible\" INTEGER NOT NULL DEFAULT 1);")
    schema = ("(\"ConfigName\" TEXT(255) NOT NULL, \"DefaultValue\" INTEGER NOT NULL DEFAULT 0, "
              "\"State\" INTEGER NOT NULL DEFAULT 1, \"MaximumValue\" INTEGER NOT NULL DEFAULT 255, "
              "\"MinimumValue\" INTEGER NOT NULL DEFAULT 0)")

    # One template per table kind, copied into each model's table, then dropped.
    for kind, families in TABLE_FAMILIES.items():
        tmpl = "Template_" + kind
        out.append("CREATE TEMP TABLE \"%s\" %s;" % (tmpl, schema))
        seen = set()
        rows = []
        for family in families:
            defaults = FAMILY_DEFAULTS.get(family, {})
            for name in names.get(family, []):
                key = name.lower()  # lookups ignore letter case: one row per name
                if key in seen:
                    continue
                seen.add(key)
                default = defaults.get(name, 0)
                maximum = default if name in COUNT_NAMES else max(255, default)
                rows.append("(%s,%d,1,%d,0)" % (sql_text(name), default, maximum))
            for name, (ntsc, pal) in STANDARD_DEFAULTS.get(family, {}).items():
                for suffix, default in (("_NTSC", ntsc), ("_PAL", pal)):
                    if (name + suffix).lower() in seen:
                        continue
                    seen.add((name + suffix).lower())
                    rows.append("(%s,%d,1,%d,0)" % (sql_text(name + suffix), default, max(255, default)))
        for i in range(0, len(rows), 200):
            out.append("INSERT INTO \"%s\" VALUES %s;" % (tmpl, ",".join(rows[i:i + 200])))

    made = set()
    for name, product, code, kind, visible in MODELS:
        table = table_name(kind, code)
        out.append("INSERT INTO \"Model\" VALUES (%s,%s,%s,'',%s,0,%d);"
                   % (sql_text(name), sql_text(product), sql_text(code), sql_text(table), visible))
        if table in made:
            continue
        made.add(table)
        out.append("CREATE TABLE \"%s\" %s;" % (table, schema))
        out.append("INSERT INTO \"%s\" SELECT * FROM \"Template_%s\";" % (table, kind))
        if code in TARN_FIXED:
            out.append("UPDATE \"%s\" SET \"DefaultValue\" = 20 WHERE \"ConfigName\" = 'MaxGainLevel';" % table)
        if code.startswith("Holm_Z41_Tessel") or code.startswith("Holm_Z41_Vezodod"):
            out.append("UPDATE \"%s\" SET \"DefaultValue\" = 64, \"MaximumValue\" = 64 "
                       "WHERE \"ConfigName\" = 'Prepositions';" % table)
    for kind in TABLE_FAMILIES:
        out.append("DROP TABLE \"Template_%s\";" % kind)
    out.append("COMMIT;")

    path = os.path.join(ROOT, "data", "model_database.sql")
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(out) + "\n")
    print("wrote %s: %d model rows, %d tables" % (path, len(MODELS), len(made)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
