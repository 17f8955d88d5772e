// The English forms of the application's own texts, read from its English translation source,
// to tell whether a window of the Chinese interface still shows one of them. A form with
// arguments ("Connected %1") stands for every text it makes; forms that are also source texts
// ("IP") and forms without a letter are not English of their own.
//
//   const english_forms english(sourceRoot / "resources/translations/Translation_en.ts");
//   EXPECT_EQ(listedEnglishTexts(window, english), QString());
#pragma once

#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <filesystem>
#include <vector>

#include "support/ts_messages.h"
#include "support/visible_texts.h"

class english_forms {
  public:
    explicit english_forms(const std::filesystem::path& tsFile) {
        const std::vector<ts_message> messages = readMessages(tsFile);
        QSet<QString> sources;
        for (const ts_message& m : messages) sources.insert(m.source);
        static const QRegularExpression letter(QStringLiteral("[A-Za-z]"));
        static const QRegularExpression argument(QStringLiteral("\\\\%[1-9]"));
        for (const ts_message& m : messages) {
            if (!m.finished() || m.translation == m.source || !m.translation.contains(letter))
                continue;
            QString pattern = QRegularExpression::escape(m.translation);
            pattern.replace(argument, QStringLiteral(".*"));
            const QRegularExpression form(QRegularExpression::anchoredPattern(pattern),
                                          QRegularExpression::DotMatchesEverythingOption);
            bool alsoSource = false;
            for (const QString& source : sources)
                alsoSource = alsoSource || form.match(source).hasMatch();
            if (!alsoSource) patterns << pattern;
        }
        // One expression for all: a window's texts are matched against hundreds of forms.
        any_ = QRegularExpression(
            QRegularExpression::anchoredPattern("(?:" + patterns.join('|') + ')'),
            QRegularExpression::DotMatchesEverythingOption);
    }

    bool empty() const { return patterns.isEmpty(); }
    bool matches(const QString& text) const { return any_.match(text).hasMatch(); }

  private:
    QStringList patterns;
    QRegularExpression any_;
};

// The texts of `widget` that are English forms of the application's texts, one per line;
// empty when there are none.
inline QString listedEnglishTexts(QWidget& widget, const english_forms& english) {
    QString found;
    for (const shown_text& shown : visibleTexts(widget)) {
        if (english.matches(shown.text)) found += shown.where + ": " + shown.text + '\n';
    }
    return found;
}
