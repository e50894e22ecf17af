#!/usr/bin/python3
# A stand-in org.freedesktop.ScreenSaver on the session bus for the display-awake
# tests. Besides Inhibit and UnInhibit it answers org.zenu.test.ScreenSaverMock.Counts
# with (inhibits, uninhibits, active inhibits, uninhibits of unknown cookies); a call
# from the same connection is answered only after that connection's earlier calls.
#   --refuse      Inhibit fails with an error, as a bus without a screen saver would
#   --delay-ms N  the Inhibit reply comes N ms late
# Needs /usr/bin/python3 with python3-dbus and python3-gi.
import argparse
import sys

import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

IFACE = "org.freedesktop.ScreenSaver"
MOCK = "org.zenu.test.ScreenSaverMock"


class ScreenSaver(dbus.service.Object):
    def __init__(self, bus, refuse, delay_ms):
        super().__init__(bus, "/org/freedesktop/ScreenSaver")
        self.refuse = refuse
        self.delay_ms = delay_ms
        self.next_cookie = 41
        self.active = set()
        self.inhibits = 0
        self.uninhibits = 0
        self.unknown = 0

    @dbus.service.method(IFACE, in_signature="ss", out_signature="u", async_callbacks=("reply", "error"))
    def Inhibit(self, application, reason, reply, error):
        self.inhibits += 1
        print("Inhibit %s / %s" % (application, reason), flush=True)
        if self.refuse:
            error(dbus.exceptions.DBusException("refused", name="org.freedesktop.DBus.Error.NotSupported"))
            return
        self.next_cookie += 1
        cookie = self.next_cookie
        self.active.add(cookie)

        def answer():
            reply(dbus.UInt32(cookie))
            return False

        if self.delay_ms > 0:
            GLib.timeout_add(self.delay_ms, answer)
        else:
            answer()

    @dbus.service.method(IFACE, in_signature="u", out_signature="")
    def UnInhibit(self, cookie):
        self.uninhibits += 1
        print("UnInhibit %d" % cookie, flush=True)
        if cookie in self.active:
            self.active.remove(cookie)
        else:
            self.unknown += 1

    @dbus.service.method(MOCK, in_signature="", out_signature="iiii")
    def Counts(self):
        return (self.inhibits, self.uninhibits, len(self.active), self.unknown)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--refuse", action="store_true")
    parser.add_argument("--delay-ms", type=int, default=0)
    args = parser.parse_args()
    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    service = ScreenSaver(bus, args.refuse, args.delay_ms)
    name = dbus.service.BusName(IFACE, bus, do_not_queue=True)
    print("ready", flush=True)
    GLib.MainLoop().run()
    del name, service


if __name__ == "__main__":
    sys.exit(main())
