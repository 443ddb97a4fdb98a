/*
 * Declares an editor form that carries one yes-or-no value, exposed as a Qt property over its
 * radio buttons.
 */
#pragma once
#include <memory>

#include "workspace/editors/veditor.h"

namespace Ui {
class TAttentionEditorFrm;
}

// Chooses whether a house or client is watched.
class TAttentionEditorFrm : public TvEditorFrm {
    Q_OBJECT
    Q_PROPERTY(bool Attention READ Attention WRITE SetAttention)
public:
    explicit TAttentionEditorFrm(QWidget* parent = nullptr);
    // Defined in the source file, because unique_ptr needs the complete Ui type to delete it.
    ~TAttentionEditorFrm() override;

    bool Attention() const;
    void SetAttention(bool v);

private:
    std::unique_ptr<Ui::TAttentionEditorFrm> ui;
};
