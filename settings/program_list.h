// The names of the setting programs as settings.ini keeps them: one text, the names joined by
// ",", a program's number being its place in the list.
#pragma once

#include <QString>
#include <QStringList>

class ProgramList {
  public:
    // Reads the names; a stored list that is missing or too short becomes the 16 defaults.
    ProgramList();

    const QStringList& names() const { return names_; }

    // Replaces the name of an existing program and writes the whole list; false, writing
    // nothing, for a number outside the list.
    bool rename(int no, const QString& name);

    // The program tables list a program only under a name of two characters or more.
    static bool listed(const QString& name);
    // A name that keeps its place: listed, and free of the "," that would split it in two and
    // move every later program by one.
    static bool acceptableName(const QString& name);
    // The name a reset gives program `no`.
    static QString defaultName(int no);
    // A program as the copy dialog offers it: "[No.<no>]<name>".
    static QString entryText(int no, const QString& name);

  private:
    QStringList names_;
};
