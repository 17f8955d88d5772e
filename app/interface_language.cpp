#include "app/interface_language.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLibraryInfo>

namespace {

// The translators are the application's, so is the language they give.
InterfaceLanguage::Language applied = InterfaceLanguage::chinese;

}  // namespace

InterfaceLanguage::Language InterfaceLanguage::current() { return applied; }

InterfaceLanguage::~InterfaceLanguage() {
    QCoreApplication::removeTranslator(&own);
    QCoreApplication::removeTranslator(&qt);
}

QString InterfaceLanguage::ownTranslation(Language language) {
    return language == english ? QStringLiteral(":/lag/res/Translation_en/Translation_en.qm")
                               : QStringLiteral(":/lag/res/Translation_en/Translation_zh.qm");
}

QString InterfaceLanguage::qtTranslation(Language language) {
    if (language == english) return {};
    return QLibraryInfo::location(QLibraryInfo::TranslationsPath) +
           QStringLiteral("/qtbase_zh_CN.qm");
}

void InterfaceLanguage::apply(Language language) {
    applied = language;
    // Loading into an installed translator would post a change of its own: take both out first.
    QCoreApplication::removeTranslator(&own);
    QCoreApplication::removeTranslator(&qt);
    if (own.load(ownTranslation(language))) QCoreApplication::installTranslator(&own);
    const QString qtFile = qtTranslation(language);
    if (!qtFile.isEmpty() && qt.load(qtFile)) QCoreApplication::installTranslator(&qt);
    // The application posts the change to its windows; they take it before the caller goes on.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
}
