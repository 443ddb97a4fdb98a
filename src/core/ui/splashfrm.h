#pragma once
#include <QWidget>

class QLabel;

// The window shown while the program connects and builds its objects:
// product name, version line and the current step in lblHint1.
class TSplashFrm : public QWidget {
    Q_OBJECT
public:
    explicit TSplashFrm(QWidget* parent = nullptr);

    // Shows the text and repaints at once: start-up runs no event loop yet.
    void SetHint(const QString& text);
    QString Hint() const;

private:
    QLabel* m_hint = nullptr;
};
