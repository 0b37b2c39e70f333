#!/usr/bin/python3
"""Validates JSON twins against the schema `zemlix-cli schema` writes, with
Debian's JSON Schema validator: the twins (full and --changed) of a new
template and of the fuzz seed files must pass, twins with a typo, a value a
field cannot hold or a wrong type must not.

Usage: schema_check.py PATH/TO/zemlix-cli SOURCE_DIR WORKDIR
"""
import glob
import json
import os
import subprocess
import sys

import jsonschema

cli, source, work = sys.argv[1:4]
os.makedirs(work, exist_ok=True)


def run(*args):
    return subprocess.run([cli, *args], check=True, stdout=subprocess.PIPE).stdout


schema = json.loads(run('schema'))
jsonschema.Draft7Validator.check_schema(schema)
validator = jsonschema.Draft7Validator(schema)

templates = [os.path.join(work, 'new.ZMX')]
run('new', templates[0])
for seed in sorted(glob.glob(os.path.join(source, 'fuzz/seeds/template_*/*'))):
    with open(seed, 'rb') as f:
        if f.read(9) == b'T650-1.00':
            templates.append(seed)

passed = failed = 0
for path in templates:
    for extra in ([], ['--changed']):
        twin = json.loads(run('export', path, *extra))
        errors = [e.message for e in validator.iter_errors(twin)]
        if errors:
            failed += 1
            print(f'{path} {extra}: {errors[:3]}')
        else:
            passed += 1

bad_twins = [
    {'format': 2, 'forms': [{'recordAction': 'sendd'}]},
    {'format': 2, 'forms': [{'rows': [{'maxLen': 300}]}]},
    {'format': 2, 'forms': [{'stampSplit': 'yes'}]},
    {'format': 2, 'forms': [{'rows': [{'prompt': 'x' * 21}]}]},
    {'format': 2, 'terminalSettings': {'protect': {'setings': True}}},
    {'format': 2, 'menus': [{'items': [{'target': 'form 11'}]}]},
    {'format': 2, 'lookups': [{'keyField': 0}]},
    {'format': 2, 'colour': 'red'},
]
for twin in bad_twins:
    if validator.is_valid(twin):
        failed += 1
        print(f'accepted: {twin}')
    else:
        passed += 1

print(f'{passed} passed, {failed} failed')
sys.exit(1 if failed else 0)
