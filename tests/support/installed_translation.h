// Installs a compiled translation into the application while it lives.
//
//   installed_translation english(englishTranslation);
//   ASSERT_TRUE(english.loaded());
#pragma once

#include <QCoreApplication>
#include <QString>
#include <QTranslator>

// The embedded translations, as start-up checks them.
inline const QString englishTranslation =
    QStringLiteral(":/lag/res/Translation_en/Translation_en.qm");
inline const QString chineseTranslation =
    QStringLiteral(":/lag/res/Translation_en/Translation_zh.qm");

class installed_translation {
  public:
    explicit installed_translation(const QString& path) {
        loaded_ = translator_.load(path);
        if (loaded_) QCoreApplication::installTranslator(&translator_);
    }
    ~installed_translation() { QCoreApplication::removeTranslator(&translator_); }
    installed_translation(const installed_translation&) = delete;
    installed_translation& operator=(const installed_translation&) = delete;

    bool loaded() const { return loaded_; }

  private:
    QTranslator translator_;
    bool loaded_ = false;
};
