#pragma once
// The relay client's configuration file "Client.cfg" (in the settings folder), little-endian:
//      0    2  signature 0xFFFE
//      2   64  header: 32 16-bit words; words 0..3 the format version (20, 0, 1, 11), others 0
//     66    1  the byte kept for the client window
//     67  512  PortUdpServeur (TypeChaineCourte255)
//    579    2  ModeConnexion
//    581  512  PortLocal of the TCP transport (TypeChaineCourte255)
//   1093    4  N
//   1097  300 × N  the known servers (TypeServeursIP), in key order
// Files of a format version below 15 hold the two ports as 256-byte ANSI short strings and
// 156-byte entries; they are read, and the next save writes the current layout.
//
// Without the file, the configuration is imported once from the user registry values under
// the program's key + "Client" (see registre::LireValeurClient).
#include "settings/I_ClientRelaisConfigurable.h"
#include "shell/Type_Version.h"

#include <QtGlobal>

namespace parametres
{

inline constexpr quint16 SignatureConfigurationClient = 0xFFFE;
inline constexpr int TailleEnteteConfigurationClient = 64;

// The format version written, and the first version with the current layout.
TypeVersion VersionConfigurationClient();
TypeVersion VersionNouveauFormatConfigurationClient();

// The byte of the file that the client window keeps (0 until read from a file).
quint8 OctetReserveClient();
void DefinirOctetReserveClient(quint8 aOctet);

} // namespace parametres

// Reads "Client.cfg" into the client component, the servers table (ServeursIP()) and the
// kept byte; without the file, imports the registry values. A file with another signature
// changes nothing; a file that ends too early is deleted and the component's ports reset,
// what was read before the end staying.
void ChargerConfigurationClient(IClientRelaisConfigurable &aClient);

// Writes "Client.cfg" in the current layout through platform::EcrireFichierAtomique: a failed
// write leaves the previous file as it was and is reported. Returns whether it was written.
bool EnregistrerConfigurationClient(IClientRelaisConfigurable &aClient);
