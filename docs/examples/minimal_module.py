#!/usr/bin/env python3
"""A minimal ORVA module: keeps every property it is given, answers the
methods every module has, and reports a change (command 2) after Show.

Register it in the installation file, e.g.
    [Modules]
    Doda_Class=python3 /path/to/minimal_module.py Doda_Class
"""
import json
import sys

CLASS_NAME = sys.argv[1] if len(sys.argv) > 1 else "Doda_Class"
METHODS = {"organize", "show", "shutdown", "activate", "updatefont",
           "pathfileupdated", "cascade", "shareupdate"}
properties = {"name": CLASS_NAME, "objectindex": 0, "objectmessage": 0}


def send(message):
    message["jsonrpc"] = "2.0"
    sys.stdout.write(json.dumps(message) + "\n")
    sys.stdout.flush()


def post(code, wparam=0):
    properties["objectmessage"] = code  # set before posting
    lparam = code + 65536 * int(properties["objectindex"])
    send({"method": "post", "params": {"message": "Orva Command Ole",
                                       "lParam": lparam, "wParam": wparam}})


def handle(method, params):
    """The result of a request; raises KeyError for an unknown member."""
    name = params["name"]
    key = name.lower()
    if method == "get" and key not in METHODS:
        return properties[key]
    if method == "set" and key not in METHODS and key != "name":
        properties[key] = params["value"]
        return None
    if method == "call" and key in METHODS:
        args = params.get("args", [])
        value = args[0] + 1 if key == "cascade" else None
        return {"value": value, "args": args}
    raise KeyError(name)


for line in sys.stdin:
    if not line.strip():
        continue
    request = json.loads(line)
    try:
        send({"id": request["id"], "result": handle(request["method"], request["params"])})
    except KeyError as missing:
        send({"id": request["id"], "error": {
            "code": 438, "message": "%s has no member %s" % (CLASS_NAME, missing)}})
        continue
    if request["method"] == "call" and request["params"]["name"].lower() == "show":
        post(2)  # after the answer: the main module handles it once Show returned
