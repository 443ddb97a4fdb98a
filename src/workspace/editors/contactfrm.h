#pragma once
#include <QDialog>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <memory>

namespace Ui {
class TContactFrm;
}

// The contact card of an operator, shown centred on the mouse cursor.
class TContactFrm : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString LoginId READ LoginId WRITE Fill)
public:
    explicit TContactFrm(QWidget* parent = nullptr);
    ~TContactFrm() override;

    // Loads the operator, fills the card and shows it modally. An unknown
    // login id shows an empty card.
    int ShowContact(const QString& loginId);
    // Fills the card without showing it.
    void Fill(const QString& loginId);
    QString LoginId() const { return m_loginId; }

    // Top-left corner of a card of the size centred on the cursor and kept
    // on the screen, 20 pixels above its bottom and 10 from its right edge.
    static QPoint Placement(const QPoint& cursor, const QSize& card, const QRect& screen);

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui::TContactFrm> ui;
    QString m_loginId;
};
