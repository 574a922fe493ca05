#pragma once

#include <array>

#include "engine/core/named_enum.h"

namespace Game {

/// The items that can be carried. The numbers are stored with the unlocked hints.
NAMED_ENUM(PuzleItemName, NONE, ROPE, MAP, ALICATES, LLAVE_GUARDA, TARJETA_IDENTIFICACION_1, TARJETA_IDENTIFICACION_2,
           TARJETA_IDENTIFICACION_3, TARJETA_IDENTIFICACION_4, CINTA_AISLANTE, TIRACHINAS, PIEDRA, PALANCA,
           BIDON_GASOLINA, TARJETA_IDENTIFICACION_5, TARJETA_IDENTIFICACION_6, TARJETA_IDENTIFICACION_7, KART,
           LLAVE_ALMACEN_CAFETERIA, ACEITERA, PISTOLA_PINTURA, CODIGO_REGISTRADORA, MONEDA, BALON_RUGBY,
           LLAVES_REPUESTO = 90);

/// The puzzles and their steps. The numbers are stored with the unlocked hints.
NAMED_ENUM(PuzleName, NONE = -1, OPEN_START_ROOM_WINDOW, PLACE_ROPE, HIDE_DOG_HOUSE, PLACE_MAP, READ_MAP, CUT_WIRE,
           READ_TURN_CLOTHES, USE_CARD, GUARD_ROOM_OPEN, JOIN_CABLES, DRIVE_KART, BREAK_STRUCTURE1, BREAK_STRUCTURE2,
           BREAK_CASETA_WINDOW, REMOVE_CASETA_WINDOW_NAILS, LOAD_KART, LOAD_COMBUSTIBLE_HOLDER, OPEN_CHAQUETA,
           ABRIR_JAULA_1, PULSAR_BOTON_CON_TIRACHINAS, ENGRASAR_PUERTA_TUBERIA, CAJA_REGISTRADORA, PAPELERA_CAFETERIA,
           USAR_MONEDA_MAQUINA, SACAR_PISTOLA_MAQUINA, ABRIR_GARAJE_CAFETERIA, ACTIVAR_GRUA);

/// The kinds of fixed object, each with a name, labels and an icon in the catalogue.
NAMED_ENUM(InteractableItemName, DOOR, DRAWER, LOCKER, VALLA, VENTANA, MESA, MAPA, CABLE, DELANTAL, LECTOR_TARJETAS,
           CABLES, KART, CLAVO, PUESTO_GASOLINA, TANQUE_GASOLINA, CHAQUETA_GUARDA, MALETIN, VESK_ITEMS, WALL,
           VESK_DIARY, LADDER, PAPELERA, BOTON, RANURA_MONEDAS, COMPUERTA, MAQUINA_REGISTRADORA, PALANCA, NOTA);

/// In the order of their workers.
inline constexpr std::array idCards{PuzleItemName::TARJETA_IDENTIFICACION_1, PuzleItemName::TARJETA_IDENTIFICACION_2,
                                    PuzleItemName::TARJETA_IDENTIFICACION_3, PuzleItemName::TARJETA_IDENTIFICACION_4,
                                    PuzleItemName::TARJETA_IDENTIFICACION_5, PuzleItemName::TARJETA_IDENTIFICACION_6,
                                    PuzleItemName::TARJETA_IDENTIFICACION_7};

/// The worker whose card this is, or -1 for any other item.
constexpr int IdCardIndex(PuzleItemName name) {
    for (int i = 0; i < static_cast<int>(idCards.size()); ++i) {
        if (idCards[i] == name) return i;
    }
    return -1;
}

constexpr bool IsIdCard(PuzleItemName name) {
    return IdCardIndex(name) >= 0;
}

}  // namespace Game
