// A group box that takes the keyboard focus away from the form's controls when clicked, so that
// a line edit being edited finishes its edit.
#pragma once

#include <QGroupBox>
#include <QPointer>

class QLineEdit;

class QGGroupbox : public QGroupBox {
    Q_OBJECT

  public:
    explicit QGGroupbox(QWidget* parent = nullptr);
    ~QGGroupbox() override;

  signals:
    void clicked1();

  protected:
    void mousePressEvent(QMouseEvent* event) override;

  private:
    // A 1 x 1 sibling that receives the focus; the parent may already have deleted it.
    QPointer<QLineEdit> focusSink;
};
