// The messages of a Qt translation source (.ts): context, source text, translation and its state.
//
//   for (const ts_message& m : readMessages(root / "resources/translations/Translation_en.ts"))
//       if (m.finished()) ...
#pragma once

#include <gtest/gtest.h>

#include <QFile>
#include <QString>
#include <QXmlStreamReader>
#include <filesystem>
#include <vector>

struct ts_message {
    QString context;
    QString source;
    QString translation;
    QString type;  // "", "unfinished", "vanished" or "obsolete"

    bool retired() const { return type == "vanished" || type == "obsolete"; }
    // Finished needs both an empty type and some text: a translation marked "unfinished" still
    // counts as unfinished even if it has text.
    bool finished() const { return type.isEmpty() && !translation.isEmpty(); }
    QString where() const { return context + ": " + source; }
};

// Each element named "name" sets the context for the messages that follow it, and each message
// element starts a new entry that later source and translation elements fill in. When the file
// won't open, the open check fails but reading still goes on, and the result comes back empty.
inline std::vector<ts_message> readMessages(const std::filesystem::path& file) {
    std::vector<ts_message> messages;
    QFile in(QString::fromStdString(file.string()));
    EXPECT_TRUE(in.open(QIODevice::ReadOnly)) << file;
    QXmlStreamReader xml(&in);
    QString context;
    while (!xml.atEnd()) {
        // Only start elements matter here, so end tags, text and comments between elements are
        // skipped.
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("message")) {
            // Source, translation and type start empty and are filled by the elements that follow
            // within this message.
            messages.push_back({context, {}, {}, {}});
        } else if (xml.name() == QLatin1String("source") && !messages.empty()) {
            // Guards against a source or translation element seen before any message, which would
            // otherwise write through back() on an empty vector.
            messages.back().source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation") && !messages.empty()) {
            // The type attribute must be read before readElementText, which moves the reader past
            // this start element.
            messages.back().type = xml.attributes().value(QLatin1String("type")).toString();
            messages.back().translation = xml.readElementText();
        }
    }
    // A malformed file still returns the messages read up to the error, but the test is marked
    // failed.
    EXPECT_FALSE(xml.hasError()) << file << ": " << xml.errorString().toStdString();
    return messages;
}
