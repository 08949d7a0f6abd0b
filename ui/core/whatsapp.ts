import { soDigitos } from './texto';

/** WhatsApp's click-to-chat service. */
export const BASE_WHATSAPP = 'https://wa.me';

/** Click-to-chat link; Brazil's country code always goes before the digits as typed. */
export function linkWhatsApp(telefone: string | null | undefined, texto: string): string | null {
  const digitos = soDigitos(telefone ?? '');
  if (digitos.length < 10) return null;
  return `${BASE_WHATSAPP}/55${digitos}?text=${encodeURIComponent(texto)}`;
}
