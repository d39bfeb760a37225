#!/usr/bin/env python3
"""The folder actions that file managers read from an installed tree, checked
by the rules of each one's format: Dolphin's service menu (KIO) and Nemo's
action. Each must show for a folder and start a program of the tree with
that one folder as its argument. Usage: check-file-manager-actions.py ROOT
"""
import configparser
import os
import shlex
import subprocess
import sys

root = sys.argv[1]
faults = []


def fault(path, text):
    faults.append(f"{os.path.relpath(path, root)}: {text}")


def read(path):
    """The groups of a file in the desktop-entry syntax; a key given twice,
    or a line that is neither a group nor a key, is a fault."""
    parser = configparser.ConfigParser(interpolation=None, strict=True, delimiters=("=",))
    parser.optionxform = str  # keys are case-sensitive
    try:
        with open(path, encoding="utf-8") as file:
            parser.read_file(file)
    except (configparser.Error, UnicodeDecodeError) as error:
        fault(path, str(error).splitlines()[0])
        return configparser.ConfigParser()
    return parser


def as_list(value):
    """A list of the desktop-entry format: items each ended by ';'."""
    return [item for item in value.split(";") if item] if value.endswith(";") else None


def check_command(path, exec_line, tokens):
    """The program is one the tree installs, and the folder is passed by
    exactly one of `tokens`."""
    words = shlex.split(exec_line)
    if not words or not os.access(os.path.join(root, "usr/bin", words[0]), os.X_OK):
        fault(path, f"Exec starts no program of the package: {exec_line}")
    passed = [word for word in words[1:] if word in tokens]
    if len(passed) != 1 or len(words) != 2:
        fault(path, f"Exec should pass the folder alone, by one of {tokens}: {exec_line}")


def check_service_menu(path):
    # Since KDE Frameworks 5.85, KIO shows only service menus it may execute.
    if os.stat(path).st_mode & 0o111 != 0o111:
        fault(path, "not executable, which KIO needs to show it")
    # desktop-file-validate knows the desktop-entry format, not KIO's use of
    # MimeType and Actions in a Service; anything else it says is a fault.
    kio_keys = ("MimeType", "Actions")
    result = subprocess.run(["desktop-file-validate", path], capture_output=True, text=True)
    for line in (result.stdout + result.stderr).splitlines():
        if not any(f'key "{key}" is present in group "Desktop Entry", but the type is "Service"'
                   in line for key in kio_keys):
            fault(path, line)
    menu = read(path)
    entry = menu["Desktop Entry"] if menu.has_section("Desktop Entry") else {}
    if entry.get("Type") != "Service":
        fault(path, "Type is not Service")
    if "KonqPopupMenu/Plugin" not in (as_list(entry.get("X-KDE-ServiceTypes", "") + ";") or []):
        fault(path, "X-KDE-ServiceTypes lacks KonqPopupMenu/Plugin")
    if "inode/directory" not in (as_list(entry.get("MimeType", "")) or []):
        fault(path, "MimeType is not a list with inode/directory")
    actions = as_list(entry.get("Actions", ""))
    if not actions:
        fault(path, "Actions is not a list of actions")
    for action in actions or []:
        group = f"Desktop Action {action}"
        if not menu.has_section(group):
            fault(path, f"no group [{group}]")
            continue
        for key in ("Name", "Exec"):
            if key not in menu[group]:
                fault(path, f"[{group}] lacks {key}")
        check_command(path, menu[group].get("Exec", ""), ("%f", "%u"))


def check_nemo_action(path):
    action = read(path)
    if action.sections() != ["Nemo Action"]:
        fault(path, f"groups {action.sections()}, not [Nemo Action] alone")
        return
    keys = action["Nemo Action"]
    for key in ("Name", "Exec", "Selection", "Extensions"):
        if key not in keys:
            fault(path, f"lacks {key}")
    if keys.get("Active", "true") not in ("true", "false"):
        fault(path, "Active is not true or false")
    if keys.get("Selection", "").lower() not in ("s", "single"):
        fault(path, "Selection is not one item")
    if "dir" not in (as_list(keys.get("Extensions", "")) or []):
        fault(path, "Extensions is not a list with dir")
    for program in as_list(keys.get("Dependencies", ";")) or ["(not a list)"]:
        if not os.access(os.path.join(root, "usr/bin", program), os.X_OK):
            fault(path, f"Dependencies names {program}, which the package lacks")
    # Nemo splits the command into words after putting the path in; a folder
    # named with spaces stays one argument only when quoted.
    if keys.get("Quote") not in ("double", "single") and keys.get("EscapeSpaces") != "true":
        fault(path, "the folder's path is not quoted (Quote=double)")
    check_command(path, keys.get("Exec", ""), ("%F",))


share = os.path.join(root, "usr/share")
menus = os.path.join(share, "kio/servicemenus")
actions = os.path.join(share, "nemo/actions")
found = {
    "Dolphin service menu": [os.path.join(menus, name) for name in sorted(os.listdir(menus))]
    if os.path.isdir(menus) else [],
    "Nemo action": [os.path.join(actions, name) for name in sorted(os.listdir(actions))]
    if os.path.isdir(actions) else [],
}
for kind, paths in found.items():
    if not paths:
        faults.append(f"no {kind} installed")
for path in found["Dolphin service menu"]:
    check_service_menu(path)
for path in found["Nemo action"]:
    if not path.endswith(".nemo_action"):
        fault(path, "Nemo reads only files named *.nemo_action")
    check_nemo_action(path)

if faults:
    print("\n".join(faults), file=sys.stderr)
    sys.exit(1)
print(f"file-manager actions: {sum(map(len, found.values()))} valid")
