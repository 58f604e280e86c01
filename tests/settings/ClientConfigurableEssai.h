/*
 * Plain fields hold the settings, and InitialiserPorts counts its calls and sets the UDP port to
 * 55200 instead of the initial 55000, so a test can tell a reset client from one that was left
 * untouched.
 */
#pragma once
// A relay client component reduced to what the client configuration file reads and writes.
#include "settings/I_ClientRelaisConfigurable.h"

struct TClientEssai : IClientRelaisConfigurable {
    QString PortUdp = "55000";
    quint8 Mode = 0;
    QString Local = "0";
    int Initialisations = 0;

    QString PortUdpServeur() const override { return PortUdp; }
    void DefinirPortUdpServeur(const QString &a) override { PortUdp = a; }
    quint8 ModeConnexion() const override { return Mode; }
    void DefinirModeConnexion(quint8 a) override { Mode = a; }
    QString PortLocal() const override { return Local; }
    void DefinirPortLocal(const QString &a) override { Local = a; }
    void InitialiserPorts() override
    {
        ++Initialisations;
        PortUdp = "55200";
        Mode = 0;
        Local = "0";
    }
};
