// How the layers below, which cannot include the graphical setup, call up into it.
#pragma once

namespace ovani {

class SetupHost;

/// For the form browser. The driver binds it at start-up.
SetupHost& GraphicalSetupHost();

/// Binds the toolkit, the engine's form-set changes and the graphical POST services for the length of a session.
class SessionHosts {
public:
    SessionHosts();
    SessionHosts(const SessionHosts&) = delete;
    SessionHosts& operator=(const SessionHosts&) = delete;
    ~SessionHosts();
};

}  // namespace ovani
