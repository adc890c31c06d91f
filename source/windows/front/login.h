#pragma once
#include "windows/front/accountform.h"
#include "windows/toolkit/windowtypes.h"

// The account-name-and-password login window; its submit connects with the login kind.
class Login : public AccountForm {
public:
    static constexpr uint32_t TypeId = WindowType::Login;
    explicit Login(Core* core);

    void Build() override;
    void Submit() override;

    Input* accountInput = nullptr;
    Input* passwordInput = nullptr;
};
