#pragma once

#include <QString>

// A small registry of our own in place of the system registry the program
// was designed for: a settings file whose groups are key paths and whose
// keys are value names, e.g. for the local machine (system scope, on Linux
// /etc/xdg/Korvane/Registry.ini or the first folder of XDG_CONFIG_DIRS):
//
//   [SOFTWARE\Microsoft\Shared Tools\MSINFO]
//   PATH=/usr/bin/hardinfo
//
// Key paths and value names are matched without regard to letter case, as
// the registry does. Every value is text.
enum class KeyRoot {
    LocalMachine, // the system's configuration scope
    CurrentUser   // the user's configuration scope
};

// The settings file that stands for the root.
QString RegistryFile(KeyRoot root);

// Reads the value subKeyRef of the key keyName under root into keyVal:
// true when it was read. A missing key or value, or a value too long for
// the reader's buffer of 1024 characters, gives false and keyVal "". A
// trailing NUL is dropped.
bool GetKeyValue(KeyRoot root, const QString& keyName, const QString& subKeyRef, QString& keyVal);
