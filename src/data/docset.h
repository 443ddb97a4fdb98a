#pragma once
#include "core/recordset.h"

// The documents of table doc in Id order, without their contents: the list
// shows titles, and a document's bytes are read only when it is opened.
class TDocSet : public TRecordSet {
    Q_OBJECT
public:
    explicit TDocSet(QObject* owner = nullptr);
    TField* IdFld;
    TField* TitleFld;
    TField* SourceFld;
    TField* NoteFld;

    void OpenAll();
};
