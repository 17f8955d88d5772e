// The setting programs' dialogs on a settings.ini of their own: the table, switch, reset,
// rename and copy, and names the list could not keep. No sensor is involved.
#include "settings/change_procedure_dlg.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <string>

#include "modal_dialog_driver.h"
#include "named_control.h"
#include "settings/change_procedure_set_name_dlg.h"
#include "settings_store.h"
#include "support/modal_answer.h"
#include "support/qt_print.h"

namespace {

// Builds the sixteen names SettingNo.0 to SettingNo.15, which the dialog writes back when the
// stored list is missing or too short.
QStringList default_names() {
    QStringList names;
    for (int no = 0; no < 16; ++no) names << "SettingNo." + QString::number(no);
    return names;
}

class ProgramDialogs : public testing::Test {
  protected:
    // Each test starts with no SETTINGPATH keys, so no select or list carries over from an earlier
    // test; without a ready store every test stops here.
    void SetUp() override {
        ASSERT_TRUE(settings_store::ready());
        settings_store::remove_group("SETTINGPATH");
    }

    // Both helpers use keys under SETTINGPATH/ in the shared settings file, for example "select"
    // or "selectList".
    static void store(const char* key, const QString& text) {
        settings_store::file().setValue(QStringLiteral("SETTINGPATH/") + key, text);
    }
    static QString stored(const char* key) {
        return settings_store::file().value(QStringLiteral("SETTINGPATH/") + key).toString();
    }
    // The list is kept as one comma-joined string, which is why a name holding a comma cannot be
    // stored (see the rename refusals).
    static void store_names(const QStringList& names) { store("selectList", names.join(',')); }

    // Each row of the table as "number name"; a row without items is empty.
    static QStringList table_rows(QWidget& dialog) {
        const QAbstractItemModel* model = named_control<QTableView>(dialog, "tableView").model();
        QStringList rows;
        for (int row = 0; row < model->rowCount(); ++row) {
            const QString number = model->index(row, 0).data().toString();
            const QString name = model->index(row, 1).data().toString();
            // A row with both cells empty becomes an empty QString rather than " ", so a gap in
            // the table is compared as an empty entry.
            rows << (number.isEmpty() && name.isEmpty() ? QString() : number + ' ' + name);
        }
        return rows;
    }
    // Builds the expected rows numbered from 0. For example, {"a", "b"} gives "0 a" and "1 b".
    static QStringList rows_of(const QStringList& names) {
        QStringList rows;
        for (int no = 0; no < names.size(); ++no) rows << QString::number(no) + ' ' + names[no];
        return rows;
    }
    // Joins the two disabled edits. The number edit carries its own "No." prefix, so row 4 reads
    // "No.4 / SettingNo.4".
    static QString active_program(QWidget& dialog) {
        return named_control<QLineEdit>(dialog, "lineEdit_No").text() + " / " +
               named_control<QLineEdit>(dialog, "lineEdit_No_Name").text();
    }
    // Returns -1 unless exactly one row is selected, so both no selection and a multiple selection
    // fail a row comparison.
    static int selected_row(QWidget& dialog) {
        const QModelIndexList rows =
            named_control<QTableView>(dialog, "tableView").selectionModel()->selectedRows();
        return rows.size() == 1 ? rows[0].row() : -1;
    }
    // As the user picks a row: a click on its name.
    static void click_row(QWidget& dialog, int row) {
        auto& table = named_control<QTableView>(dialog, "tableView");
        // Clicks the centre of the name cell in column 1. Every caller shows the dialog first so
        // that the cell has a place on screen.
        const QRect cell = table.visualRect(table.model()->index(row, 1));
        QTest::mouseClick(table.viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    }
    static void click(QWidget& dialog, const char* button) {
        named_control<QPushButton>(dialog, button).click();
    }
    // Returns one digit per button in the order rename, reset, switch. For example, "001" means
    // only switch is enabled.
    static QString buttons_enabled(QWidget& dialog) {
        QString enabled;
        for (const char* name : {"pushButton_set_name", "pushButton_init", "pushButton_switch_pro"})
            enabled += named_control<QPushButton>(dialog, name).isEnabled() ? '1' : '0';
        return enabled;
    }
};

TEST_F(ProgramDialogs, AMissingOrShortListBecomesTheSixteenDefaults) {
    // An empty entry stands for no stored list and "a,b,c,d,e" for a list of only five names. Both
    // are replaced by the sixteen defaults, and with no select stored, row 0 becomes the active
    // program.
    for (const char* stored_list : {"", "a,b,c,d,e"}) {
        SCOPED_TRACE(stored_list);
        settings_store::remove_group("SETTINGPATH");
        // An empty C string skips the store, so the key is truly absent rather than empty.
        if (*stored_list) store("selectList", stored_list);
        ChangeProcedureDlg dialog;
        EXPECT_EQ(stored("selectList"), default_names().join(','));
        EXPECT_EQ(table_rows(dialog), rows_of(default_names()));
        EXPECT_EQ(selected_row(dialog), 0);
        EXPECT_EQ(active_program(dialog), "No.0 / SettingNo.0");
        EXPECT_EQ(buttons_enabled(dialog), "111");
    }
}

TEST_F(ProgramDialogs, TheTableAsTheUserFindsIt) {
    // With select 4 stored, row 4 opens selected and is shown as the active program.
    store("select", "4");
    ChangeProcedureDlg dialog;
    EXPECT_EQ(dialog.windowTitle(), "变更程序No.");
    auto& table = named_control<QTableView>(dialog, "tableView");
    EXPECT_EQ(table.model()->headerData(0, Qt::Horizontal).toString(), "No .");
    EXPECT_EQ(table.model()->headerData(1, Qt::Horizontal).toString(), "程序名称");
    EXPECT_TRUE(table.verticalHeader()->isHidden());
    EXPECT_EQ(table.columnWidth(0), 50);
    EXPECT_EQ(table.columnWidth(1), 180);
    EXPECT_EQ(table.editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(selected_row(dialog), 4);
    EXPECT_EQ(active_program(dialog), "No.4 / SettingNo.4");
    EXPECT_FALSE(named_control<QLineEdit>(dialog, "lineEdit_No").isEnabled());
    EXPECT_FALSE(named_control<QLineEdit>(dialog, "lineEdit_No_Name").isEnabled());

    // A click picks the row for the buttons; the active program stays as opened.
    dialog.show();
    // A click moves the selection that the buttons act on but not the two edits; these keep the
    // program the dialog opened with.
    click_row(dialog, 9);
    EXPECT_EQ(selected_row(dialog), 9);
    EXPECT_EQ(active_program(dialog), "No.4 / SettingNo.4");
}

TEST_F(ProgramDialogs, ResetAsksAndGivesTheDefaultNameOnOk) {
    QStringList names = default_names();
    names[3] = "abc";
    // Cancel must leave the renamed row and the stored list untouched. Ok restores the default
    // name in row 3 and writes the whole list.
    const struct {
        QMessageBox::StandardButton answer;
        QString row;
        QStringList stored;
    } cases[] = {{QMessageBox::Cancel, "3 abc", names},
                 {QMessageBox::Ok, "3 SettingNo.3", default_names()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        store_names(names);
        ChangeProcedureDlg dialog;
        dialog.show();
        click_row(dialog, 3);
        // The answerer is created before the click, so it answers the confirmation box that the
        // click opens.
        modal_answerer answers(modal_answer::button(c.answer));
        click(dialog, "pushButton_init");

        ASSERT_EQ(answers.boxes().size(), 1u);
        const modal_box& box = answers.boxes()[0];
        EXPECT_EQ(box.title, "RI-VeriRirir");
        // The question names the clicked row with its current name, "[No.3]abc", not the active
        // program.
        EXPECT_EQ(box.text, "将重置\"[No.3]abc\",\n 确定继续吗?");
        EXPECT_EQ(box.buttons, QMessageBox::Ok | QMessageBox::Cancel);
        EXPECT_EQ(box.defaultButton, QMessageBox::Ok);
        EXPECT_EQ(table_rows(dialog)[3], c.row);
        EXPECT_EQ(stored("selectList"), c.stored.join(','));
        EXPECT_TRUE(dialog.isVisible());
        // No select is stored, so the active program remains row 0 after either answer.
        EXPECT_EQ(active_program(dialog), "No.0 / SettingNo.0");
    }
}

TEST_F(ProgramDialogs, RenameWritesTheWholeListWithTheNewName) {
    store("select", "5");
    ChangeProcedureDlg dialog;
    QString shown_number;
    QString shown_name;
    // The driver runs this callback on the ChangeProcedureSetNameDlg opened by the click below,
    // while that dialog is open.
    modal_dialog_driver rename("ChangeProcedureSetNameDlg", [&](QDialog& d) {
        shown_number = named_control<QLineEdit>(d, "lineEdit_no").text();
        shown_name = named_control<QLineEdit>(d, "lineEdit_name").text();
        named_control<QLineEdit>(d, "lineEdit_name").setText("Probe five");
        click(d, "pushButton_ok");
        EXPECT_FALSE(d.isVisible()) << "OK left the rename dialog open";
    });
    click(dialog, "pushButton_set_name");

    ASSERT_TRUE(rename.acted());
    EXPECT_EQ(shown_number, "No.5");
    EXPECT_EQ(shown_name, "SettingNo.5");
    QStringList expected = default_names();
    expected[5] = "Probe five";
    // Only entry 5 changes, but the stored list is rewritten as a whole.
    EXPECT_EQ(stored("selectList"), expected.join(','));
    EXPECT_EQ(table_rows(dialog), rows_of(expected));
    // The active program edits keep the old name, while the table shows the new one.
    EXPECT_EQ(active_program(dialog), "No.5 / SettingNo.5") << "refreshed before the next opening";
}

TEST_F(ProgramDialogs, RenameRefusesNamesTheListCannotKeep) {
    // The empty and one-letter names are too short; the rename dialog refuses names under two
    // characters (see "x" versus "xy" below). The names with a comma would split into extra
    // entries of the comma-joined list.
    for (const char* refused : {"", "a", "a,b", "Left,Right"}) {
        SCOPED_TRACE(refused);
        store_names(default_names());
        store("select", "5");
        ChangeProcedureDlg dialog;
        std::vector<modal_box> boxes;
        bool stayed_open = false;
        modal_dialog_driver rename("ChangeProcedureSetNameDlg", [&](QDialog& d) {
            // The answerer is created inside the callback, so the rename dialog itself is not
            // taken for the failure box.
            modal_answerer answers(modal_answer::button(QMessageBox::Ok));
            named_control<QLineEdit>(d, "lineEdit_name").setText(refused);
            click(d, "pushButton_ok");
            boxes = answers.boxes();
            stayed_open = d.isVisible();
        });
        click(dialog, "pushButton_set_name");

        ASSERT_TRUE(rename.acted());
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].title, "提示");
        EXPECT_EQ(boxes[0].text, "设置失败!");
        // The dialog staying open lets the user correct the name instead of losing the edit.
        EXPECT_TRUE(stayed_open) << "the user could not correct the name";
        EXPECT_EQ(stored("selectList"), default_names().join(','));
        EXPECT_EQ(table_rows(dialog), rows_of(default_names()));
    }
}

TEST_F(ProgramDialogs, TheRenameDialogHandsBackOnlyAnAcceptableName) {
    ChangeProcedureSetNameDlg rename;
    // setProgram takes the number and the name as text; the number edit then shows them as "No.12"
    // and cannot be edited.
    rename.setProgram("12", "SettingNo.12");
    EXPECT_EQ(named_control<QLineEdit>(rename, "lineEdit_no").text(), "No.12");
    EXPECT_FALSE(named_control<QLineEdit>(rename, "lineEdit_no").isEnabled());
    // The spy records each UpdateProceNameSignal emission with its arguments, number first, then
    // name.
    QSignalSpy handed(&rename, &ChangeProcedureSetNameDlg::UpdateProceNameSignal);
    {
        modal_answerer answers(modal_answer::button(QMessageBox::Ok));
        named_control<QLineEdit>(rename, "lineEdit_name").setText("x");
        click(rename, "pushButton_ok");
        EXPECT_EQ(answers.boxes().size(), 1u);
    }
    EXPECT_EQ(handed.count(), 0);
    named_control<QLineEdit>(rename, "lineEdit_name").setText("xy");
    click(rename, "pushButton_ok");
    ASSERT_EQ(handed.count(), 1);
    // The number is handed back as an int, 12, parsed from the "12" given to setProgram.
    EXPECT_EQ(handed[0][0].toInt(), 12);
    EXPECT_EQ(handed[0][1].toString(), "xy");
}

TEST_F(ProgramDialogs, RowsWithoutANameOfferNeitherRenameNorReset) {
    QStringList names = default_names();
    // One-letter names are not shown as names. Row 1 stays an empty row, and row 15, the last, is
    // left out of the table altogether, so the table has fifteen rows.
    names[1] = "a";
    names[15] = "b";
    const struct {
        const char* select;
        QString active;
        QString buttons;                   // rename, reset, switch
    } cases[] = {{"1", "No.1 / ", "001"},  // an empty row between named ones
                 {"15", "No. / ", "000"},  // no row at all
                 {"40", "No. / ", "000"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.select);
        store_names(names);
        store("select", c.select);
        ChangeProcedureDlg dialog;
        QStringList rows = rows_of(names);
        rows[1] = QString();
        rows.removeLast();
        EXPECT_EQ(table_rows(dialog), rows);
        EXPECT_EQ(active_program(dialog), c.active);
        EXPECT_EQ(buttons_enabled(dialog), c.buttons);

        dialog.show();
        click_row(dialog, 2);
        // Row 2 holds SettingNo.2, and picking it enables all three buttons again.
        EXPECT_EQ(buttons_enabled(dialog), "111") << "a named row";
    }
}

TEST_F(ProgramDialogs, CopyShowsSourceAndTargetAndChangesNothing) {
    const struct {
        const char* select;
        const char* button;
        QString from;
        QString to;
    } cases[] = {{"0", "pushButton_ok", "[No.0]SettingNo.0", "[No.1]SettingNo.1"},
                 {"5", "pushButton_close", "[No.5]SettingNo.5", "[No.0]SettingNo.0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.select);
        store_names(default_names());
        store("select", c.select);
        ChangeProcedureDlg dialog;
        QString from;
        QString to;
        int entries = 0;
        bool closed = false;
        modal_dialog_driver copy("ChangeProcedureCopyDlg", [&](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), "程序的复制");
            from = named_control<QComboBox>(d, "comboBox_fromc").currentText();
            to = named_control<QComboBox>(d, "comboBox_toc").currentText();
            entries = named_control<QComboBox>(d, "comboBox_toc").count();
            click(d, c.button);
            closed = !d.isVisible();
        });
        click(dialog, "pushButton_copy");

        ASSERT_TRUE(copy.acted());
        EXPECT_EQ(from, c.from);
        EXPECT_EQ(to, c.to);
        // The target box offers all sixteen programs.
        EXPECT_EQ(entries, 16);
        EXPECT_TRUE(closed);
        EXPECT_EQ(stored("selectList"), default_names().join(','));
        EXPECT_EQ(stored("select"), c.select);
    }
}

TEST_F(ProgramDialogs, SwitchWritesTheCurrentRowAndCloses) {
    const struct {
        int clicked_row;  // -1: the row selected at opening
        QString written;
    } cases[] = {{-1, "2"}, {7, "7"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clicked_row);
        // Storing "02" shows whether the switch writes at all: a write gives "2" even for the row
        // opened with.
        store("select", "02");  // reads as 2; a write shows as "2"
        ChangeProcedureDlg dialog;
        dialog.show();
        if (c.clicked_row >= 0) click_row(dialog, c.clicked_row);
        click(dialog, "pushButton_switch_pro");
        EXPECT_EQ(stored("select"), c.written);
        EXPECT_FALSE(dialog.isVisible());
    }
}

TEST_F(ProgramDialogs, CloseWritesNothing) {
    store("select", "02");
    ChangeProcedureDlg dialog;
    dialog.show();
    click_row(dialog, 6);
    click(dialog, "pushButton_close");
    EXPECT_FALSE(dialog.isVisible());
    // The stored "02" stays as it was, so closing after picking row 6 wrote nothing, and the list
    // is still the sixteen defaults.
    EXPECT_EQ(stored("select"), "02");
    EXPECT_EQ(stored("selectList"), default_names().join(','));
}

}  // namespace
