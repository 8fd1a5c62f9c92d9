# SPDX-License-Identifier: GPL-3.0-or-later
"""A StatusNotifierWatcher that takes its bus name at once but serves its object only a while
later, as some panels' watchers do: calls that come in between are turned away.

Usage: late_watcher.py DELAY_MS LOG
Appends to LOG one line a call once it serves: "get SENDER PROPERTY" for each property read and
"register SENDER SERVICE" for each item registered. Runs until it is stopped.
"""

import sys

from gi.repository import Gio, GLib

WATCHER = "org.kde.StatusNotifierWatcher"
INTERFACE = f"""
<node>
  <interface name="{WATCHER}">
    <method name="RegisterStatusNotifierItem"><arg name="service" type="s" direction="in"/></method>
    <method name="RegisterStatusNotifierHost"><arg name="service" type="s" direction="in"/></method>
    <property name="RegisteredStatusNotifierItems" type="as" access="read"/>
    <property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
    <property name="ProtocolVersion" type="i" access="read"/>
    <signal name="StatusNotifierItemRegistered"><arg type="s"/></signal>
  </interface>
</node>"""


def main(argv):
    delay_ms, log_path = int(argv[1]), argv[2]
    items = []
    log = open(log_path, "a", buffering=1, encoding="utf-8")

    def method_call(bus, sender, path, interface, method, parameters, invocation):
        service = parameters.unpack()[0]
        if method == "RegisterStatusNotifierItem":
            log.write(f"register {sender} {service}\n")
            if service not in items:
                items.append(service)
                bus.emit_signal(None, path, WATCHER, "StatusNotifierItemRegistered",
                                GLib.Variant("(s)", (service,)))
        invocation.return_value(None)

    def get_property(bus, sender, path, interface, name):
        log.write(f"get {sender} {name}\n")
        if name == "RegisteredStatusNotifierItems":
            return GLib.Variant("as", items)
        if name == "IsStatusNotifierHostRegistered":
            return GLib.Variant("b", True)
        return GLib.Variant("i", 0)

    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    node = Gio.DBusNodeInfo.new_for_xml(INTERFACE)

    def serve():
        bus.register_object("/StatusNotifierWatcher", node.interfaces[0], method_call,
                            get_property, None)
        return GLib.SOURCE_REMOVE

    Gio.bus_own_name_on_connection(bus, WATCHER, Gio.BusNameOwnerFlags.NONE,
                                   lambda *_: GLib.timeout_add(delay_ms, serve), None)
    GLib.MainLoop().run()


if __name__ == "__main__":
    main(sys.argv)
