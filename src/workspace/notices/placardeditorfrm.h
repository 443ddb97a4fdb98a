/*
 * Joins two roles in one class: the dialog behaviour of TvEditorFrm and the TPlacardEditor
 * interface. A user of that interface can fill, run and read the editor without knowing the form.
 * Publisher and PubTime are not overrides, so they are reached through the form's own type.
 */
#pragma once
#include <memory>

#include "operations/placardmgr.h"
#include "workspace/editors/veditor.h"

namespace Ui {
class TPlacardEditorFrm;
}

// The announcement editor ("公告与评价"). Subject and type are required;
// only the publisher can save.
class TPlacardEditorFrm : public TvEditorFrm, public TPlacardEditor {
    Q_OBJECT
public:
    explicit TPlacardEditorFrm(QWidget* parent = nullptr);
    ~TPlacardEditorFrm() override;

    void SetChoices(const QStringList& receivers, const QStringList& types) override;
    QString Receiver() const override;
    void SetReceiver(const QString& v) override;
    QString Types() const override;
    void SetTypes(const QString& v) override;
    QString Subject() const override;
    void SetSubject(const QString& v) override;
    QString Details() const override;
    void SetDetails(const QString& v) override;
    QString Publisher() const;
    void SetPublisher(const QString& v) override;
    QDateTime PubTime() const { return m_pubTime; }
    void SetPubTime(const QDateTime& v) override;
    void SetOnCommentClick(std::function<void()> fn) override;
    bool Execute() override;

protected:
    bool canClose() override;

private:
    // Owns the generated widgets' holder, whose type is complete only in the source file.
    std::unique_ptr<Ui::TPlacardEditorFrm> ui;
    // May be empty; the comment button is then hidden.
    std::function<void()> m_onCommentClick;
    // Keeps the seconds that the time box leaves out.
    QDateTime m_pubTime;
};
