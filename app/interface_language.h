// The interface language: the application's own translation together with Qt's (the buttons of
// message boxes, the file dialogs). Installing them sends QEvent::LanguageChange to every
// window, whose changeEvent sets its texts again; that has happened when apply returns.
#pragma once

#include <QString>
#include <QTranslator>

class InterfaceLanguage {
  public:
    // As the language index of settings.ini stores them.
    enum Language { chinese = 0, english = 1 };

    InterfaceLanguage() = default;
    ~InterfaceLanguage();
    InterfaceLanguage(const InterfaceLanguage&) = delete;
    InterfaceLanguage& operator=(const InterfaceLanguage&) = delete;

    void apply(Language language);
    // The language last applied in this process; Chinese before any.
    static Language current();

    // The embedded translation of the application's texts.
    static QString ownTranslation(Language language);
    // Qt's translation for the language where Qt's texts need one (its sources are English),
    // in Qt's translation folder; empty for English.
    static QString qtTranslation(Language language);

  private:
    QTranslator own;
    QTranslator qt;
};
