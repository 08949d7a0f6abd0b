import { soDigitos } from './texto';

/** WhatsApp's click-to-chat service. */
export const BASE_WHATSAPP = 'https://wa.me';

/**
 * Click-to-chat link. Brazil's country code goes before the digits, unless a number of 12 or 13
 * digits already starts with it (an imported "+55 11 ..." would otherwise become 5555...).
 */
export function linkWhatsApp(telefone: string | null | undefined, texto: string): string | null {
  const digitos = soDigitos(telefone ?? '');
  if (digitos.length < 10) return null;
  const comPais = (digitos.length === 12 || digitos.length === 13) && digitos.startsWith('55') ? digitos : `55${digitos}`;
  return `${BASE_WHATSAPP}/${comPais}?text=${encodeURIComponent(texto)}`;
}
