#!/usr/bin/python3
"""Stand-ins for desktop services on a private session bus, for tests.

  notifications  org.freedesktop.Notifications: answers GetCapabilities and Notify,
                 writes every call as a JSON line to --log, and with --invoke KEY
                 answers each notification with ActionInvoked(id, KEY).
  portal         org.freedesktop.portal.Desktop Settings.Read for
                 org.freedesktop.appearance color-scheme (--color-scheme) and
                 accent-color (--accent r,g,b in [0, 1]).
  stall NAME     owns NAME and never answers a call (a prompter waiting for a user).

Prints "ready" once the name is owned. Runs until killed.
"""
import argparse
import json
import sys
import time

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

NOTIFY_IFACE = "org.freedesktop.Notifications"
SETTINGS_IFACE = "org.freedesktop.portal.Settings"


class Notifications(dbus.service.Object):
    def __init__(self, bus, args):
        super().__init__(bus, "/org/freedesktop/Notifications")
        self.args = args
        self.next_id = 1

    def log(self, record):
        if self.args.log:
            with open(self.args.log, "a") as f:
                f.write(json.dumps(record) + "\n")

    @dbus.service.method(NOTIFY_IFACE, in_signature="", out_signature="as")
    def GetCapabilities(self):
        self.log({"method": "GetCapabilities"})
        return [c for c in self.args.caps.split(",") if c]

    @dbus.service.method(NOTIFY_IFACE, in_signature="", out_signature="ssss")
    def GetServerInformation(self):
        return ("fake-desktop", "tests", "1", "1.2")

    @dbus.service.method(NOTIFY_IFACE, in_signature="susssasa{sv}i", out_signature="u")
    def Notify(self, app_name, replaces_id, app_icon, summary, body, actions, hints, expire_timeout):
        nid = self.next_id
        self.next_id += 1
        self.log({"method": "Notify", "id": nid, "app_name": str(app_name), "summary": str(summary),
                  "body": str(body), "actions": [str(a) for a in actions],
                  "hints": {str(k): (int(v) if isinstance(v, (dbus.Byte, int)) else str(v)) for k, v in hints.items()},
                  "expire_timeout": int(expire_timeout)})
        if self.args.invoke:
            GLib.timeout_add(100, self.invoke, nid)
        return nid

    def invoke(self, nid):
        self.ActionInvoked(dbus.UInt32(nid), self.args.invoke)
        self.NotificationClosed(dbus.UInt32(nid), dbus.UInt32(3))
        return False

    @dbus.service.method(NOTIFY_IFACE, in_signature="u", out_signature="")
    def CloseNotification(self, nid):
        self.log({"method": "CloseNotification", "id": int(nid)})
        self.NotificationClosed(dbus.UInt32(nid), dbus.UInt32(3))

    @dbus.service.signal(NOTIFY_IFACE, signature="us")
    def ActionInvoked(self, nid, key):
        pass

    @dbus.service.signal(NOTIFY_IFACE, signature="uu")
    def NotificationClosed(self, nid, reason):
        pass


class Portal(dbus.service.Object):
    def __init__(self, bus, args):
        super().__init__(bus, "/org/freedesktop/portal/desktop")
        self.args = args

    @dbus.service.method(SETTINGS_IFACE, in_signature="ss", out_signature="v")
    def Read(self, namespace, key):
        if namespace == "org.freedesktop.appearance" and key == "color-scheme" and self.args.color_scheme is not None:
            # Read answers a variant inside the variant (the portal's older, still served form).
            return dbus.UInt32(self.args.color_scheme, variant_level=1)
        if namespace == "org.freedesktop.appearance" and key == "accent-color" and self.args.accent:
            r, g, b = (float(x) for x in self.args.accent.split(","))
            return dbus.Struct((r, g, b), signature="ddd", variant_level=1)
        raise dbus.exceptions.DBusException("Requested setting not found",
                                            name="org.freedesktop.portal.Error.NotFound")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("service", choices=["notifications", "portal", "stall"])
    parser.add_argument("name", nargs="?")
    parser.add_argument("--log")
    parser.add_argument("--caps", default="actions,body")
    parser.add_argument("--invoke")
    parser.add_argument("--color-scheme", type=int)
    parser.add_argument("--accent")
    args = parser.parse_args()

    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    if args.service == "stall":
        bus.request_name(args.name, dbus.bus.NAME_FLAG_DO_NOT_QUEUE)
        print("ready", flush=True)
        while True:   # the main loop never runs: every call stays unanswered
            time.sleep(3600)
    if args.service == "notifications":
        keep = Notifications(bus, args)
        name = dbus.service.BusName("org.freedesktop.Notifications", bus)
    else:
        keep = Portal(bus, args)
        name = dbus.service.BusName("org.freedesktop.portal.Desktop", bus)
    print("ready", flush=True)
    GLib.MainLoop().run()
    del keep, name


if __name__ == "__main__":
    sys.exit(main())
