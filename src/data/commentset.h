/*
 * Declares the record set for an announcement's comments, opened by the announcement's Id and then
 * saved or deleted row by row.
 */
#pragma once
#include "core/recordset.h"

// Comments on one announcement.
class TCommentSet : public TRecordSet {
    Q_OBJECT
public:
    explicit TCommentSet(QObject* owner = nullptr);
    TField* IdFld;
    TField* PlacardIdFld;
    TField* ContentFld;
    TField* AddmanFld;
    TField* AddTimeFld;

    void OpenByPlacard(int placardId);
    void Save();
    void DeleteComment();
};
