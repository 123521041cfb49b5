#!/usr/bin/env python3
# Writes the property-list fixtures with Python's own plistlib, so that the reader is checked on
# lists it did not write itself. Run from this folder; the outputs are committed.
import plistlib

integers = {
    "Negative": -5,
    "Smallest": -2**63,
    "Largest": 2**63 - 1,
    "AboveSigned": 2**63,
    "LargestUnsigned": 2**64 - 1,
    "Zero": 0,
}
with open("integers.plist", "wb") as xml:
    plistlib.dump(integers, xml, fmt=plistlib.FMT_XML)
with open("integers.bplist", "wb") as binary:
    plistlib.dump(integers, binary, fmt=plistlib.FMT_BINARY)
