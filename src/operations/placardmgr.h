#pragma once
#include <QDateTime>
#include <QStringList>
#include <functional>
#include <memory>

#include "data/commentset.h"
#include "data/placardset.h"

// What the commands need of the announcement editor. The workspace supplies
// the dialog through the UI seam, so this layer needs no widgets of its own.
class TPlacardEditor {
public:
    virtual ~TPlacardEditor() = default;
    virtual void SetChoices(const QStringList& receivers, const QStringList& types) = 0;
    virtual QString Receiver() const = 0;
    virtual void SetReceiver(const QString& v) = 0;
    virtual QString Types() const = 0;
    virtual void SetTypes(const QString& v) = 0;
    virtual QString Subject() const = 0;
    virtual void SetSubject(const QString& v) = 0;
    virtual QString Details() const = 0;
    virtual void SetDetails(const QString& v) = 0;
    // OK is enabled only when the publisher is the logged-in operator.
    virtual void SetPublisher(const QString& v) = 0;
    virtual void SetPubTime(const QDateTime& v) = 0;
    // The comment button; an empty function hides it.
    virtual void SetOnCommentClick(std::function<void()> fn) = 0;
    // Modal; true when closed with OK (subject and type given).
    virtual bool Execute() = 0;
};

class TCommentEditor {
public:
    virtual ~TCommentEditor() = default;
    virtual QString Content() const = 0;
    virtual void SetContent(const QString& v) = 0;
    virtual bool Execute() = 0;
};

// The commands on announcements and their comments.
class TPlacardMgr : public TPlacardSet {
    Q_OBJECT
public:
    explicit TPlacardMgr(QObject* owner = nullptr);

    // The comments of the current announcement.
    TCommentSet* CommentSet;

    // The opening search: what was published since the start of the day
    // four days before today. Returns the row count.
    int OpenRecent();

    void AddClick();
    void EditClick();
    void DropClick();
    void ListCommentClick();
    void AddCommentClick();
    void EditCommentClick();
    void DropCommentClick();
    void OpenCommentClick();

    // The categories (option list 47) and the login names of every operator.
    static QStringList TypeChoices();
    static QStringList ReceiverChoices();

    // After login: the centre opens only when the opening search found
    // something. Returns whether it did.
    static bool ShowAtStartup();
    // "公告评价": the centre whatever it holds.
    static void PlacardCenterClick();

private:
    bool isCurrentOperator(TField* field) const;
};
