// The texts a user sees on a widget and on its visible children, each named by where it sits:
// window title, labels, buttons, group-box titles, tabs, combo items, table headers, menus,
// placeholders and tooltips. What the user typed or the sensor sent (line-edit and spin-box
// values, table cells) is data and left out.
//
//   EXPECT_EQ(listedChineseTexts(dialog), QString());  // every text shown in English
//   EXPECT_EQ(listedCutTexts(dialog), QString());      // no label or button cuts its text
#pragma once

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTextDocument>
#include <QWidget>
#include <ostream>
#include <utility>
#include <vector>

#include "support/cjk_text.h"

struct shown_text {
    QString where;  // "objectName property"
    QString text;
};

inline std::ostream& operator<<(std::ostream& out, const shown_text& shown) {
    return out << shown.where.toStdString() << ": \"" << shown.text.toStdString() << '"';
}

inline void addMenuTexts(std::vector<shown_text>& texts, const QString& where, QMenu& menu) {
    texts.push_back({where + " title", menu.title()});
    for (QAction* action : menu.actions()) {
        if (!action->isVisible() || action->isSeparator()) continue;
        if (action->menu()) {
            addMenuTexts(texts, where + " > " + action->menu()->objectName(), *action->menu());
        } else {
            texts.push_back({where + " > " + action->objectName(), action->text()});
            texts.push_back({where + " > " + action->objectName() + " toolTip", action->toolTip()});
        }
    }
}

inline std::vector<shown_text> visibleTexts(QWidget& top) {
    std::vector<shown_text> texts;
    if (top.isWindow()) texts.push_back({top.objectName() + " windowTitle", top.windowTitle()});
    QList<QWidget*> widgets = top.findChildren<QWidget*>();
    widgets.prepend(&top);
    for (QWidget* w : widgets) {
        if (w != &top && !w->isVisibleTo(&top)) continue;
        const QString name = w->objectName().isEmpty()
                                 ? QString::fromLatin1(w->metaObject()->className())
                                 : w->objectName();
        const auto add = [&](const char* property, const QString& text) {
            if (!text.isEmpty()) texts.push_back({name + ' ' + property, text});
        };
        add("toolTip", w->toolTip());
        if (auto* label = qobject_cast<QLabel*>(w)) add("text", label->text());
        if (auto* button = qobject_cast<QAbstractButton*>(w)) add("text", button->text());
        if (auto* group = qobject_cast<QGroupBox*>(w)) add("title", group->title());
        if (auto* edit = qobject_cast<QLineEdit*>(w))
            add("placeholderText", edit->placeholderText());
        if (auto* tabs = qobject_cast<QTabBar*>(w)) {
            for (int i = 0; i < tabs->count(); ++i) add("tab", tabs->tabText(i));
        }
        if (auto* combo = qobject_cast<QComboBox*>(w)) {
            for (int i = 0; i < combo->count(); ++i) add("item", combo->itemText(i));
        }
        if (auto* header = qobject_cast<QHeaderView*>(w); header && header->model()) {
            for (int i = 0; i < header->count(); ++i) {
                add("header", header->model()->headerData(i, header->orientation()).toString());
            }
        }
        if (auto* bar = qobject_cast<QMenuBar*>(w)) {
            for (QAction* action : bar->actions()) {
                if (action->isVisible() && action->menu()) {
                    addMenuTexts(texts, name + " > " + action->menu()->objectName(),
                                 *action->menu());
                }
            }
        }
    }
    return texts;
}

// The room a one-line label, button or group-box title gives its text, and the text; a room
// of -1 when the widget shows no such text (word-wrapped and rich-text labels fit themselves).
inline std::pair<int, QString> textRoom(QWidget* w) {
    if (auto* label = qobject_cast<QLabel*>(w)) {
        if (label->wordWrap() || Qt::mightBeRichText(label->text())) return {-1, {}};
        return {label->contentsRect().width() - 2 * label->margin(), label->text()};
    }
    if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        QStyle::SubElement contents = QStyle::SE_PushButtonContents;
        if (qobject_cast<QCheckBox*>(button)) contents = QStyle::SE_CheckBoxContents;
        if (qobject_cast<QRadioButton*>(button)) contents = QStyle::SE_RadioButtonContents;
        if (!qobject_cast<QPushButton*>(button) && contents == QStyle::SE_PushButtonContents) {
            return {-1, {}};
        }
        return {button->style()->subElementRect(contents, &option, button).width(), button->text()};
    }
    if (auto* group = qobject_cast<QGroupBox*>(w)) return {group->width(), group->title()};
    return {-1, {}};
}

inline std::vector<shown_text> textsWithoutRoom(QWidget& top) {
    std::vector<shown_text> cut;
    for (QWidget* w : top.findChildren<QWidget*>()) {
        if (!w->isVisibleTo(&top)) continue;
        std::vector<std::pair<int, QString>> shown = {textRoom(w)};
        // A closed combo box shows whichever item is chosen in its edit field.
        if (auto* combo = qobject_cast<QComboBox*>(w); combo && !combo->isEditable()) {
            QStyleOptionComboBox option;
            option.initFrom(combo);
            const int field = combo->style()
                                  ->subControlRect(QStyle::CC_ComboBox, &option,
                                                   QStyle::SC_ComboBoxEditField, combo)
                                  .width();
            for (int i = 0; i < combo->count(); ++i) shown.emplace_back(field, combo->itemText(i));
        }
        for (const auto& [room, text] : shown) {
            if (room < 0 || text.isEmpty()) continue;
            const int needed = w->fontMetrics().horizontalAdvance(text);
            if (needed > room) {
                cut.push_back(
                    {w->objectName() + QStringLiteral(" needs %1 px of %2").arg(needed).arg(room),
                     text});
            }
        }
    }
    return cut;
}

// The texts of `widget` that still hold Chinese, one per line; empty when there are none.
inline QString listedChineseTexts(QWidget& widget) {
    QString found;
    for (const shown_text& shown : visibleTexts(widget)) {
        if (containsCjk(shown.text)) found += shown.where + ": " + shown.text + '\n';
    }
    return found;
}

// The texts of `widget` wider than their room, one per line; empty when there are none.
inline QString listedCutTexts(QWidget& widget) {
    QString found;
    for (const shown_text& shown : textsWithoutRoom(widget)) {
        found += shown.where + ": " + shown.text + '\n';
    }
    return found;
}
