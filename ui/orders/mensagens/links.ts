import { soDigitos } from '../../core/formatacao';
import { BASE_ACOMPANHAMENTO, BASE_WHATSAPP } from './enderecos';

/** The order's public tracking link; none when tracking is not published. */
export function linkAcompanhamento(
  token: string | null | undefined,
  base: string = BASE_ACOMPANHAMENTO,
): string | null {
  const raiz = base.trim().replace(/\/+$/, '');
  if (raiz === '' || !token) return null;
  return `${raiz}/os/${token}`;
}

/** Click-to-chat link; Brazil's country code always goes before the digits as typed. */
export function linkWhatsApp(telefone: string | null | undefined, texto: string): string | null {
  const digitos = soDigitos(telefone ?? '');
  if (digitos.length < 10) return null;
  return `${BASE_WHATSAPP}/55${digitos}?text=${encodeURIComponent(texto)}`;
}

export function saudacaoOS(numero: number, link: string | null): string {
  return link
    ? `Olá! Sua OS nº ${numero} pode ser acompanhada por aqui: ${link}`
    : `Olá! Sobre a sua OS nº ${numero}:`;
}

/** The standard order greeting as a click-to-chat link. */
export function linkWhatsAppOS(
  telefone: string | null | undefined,
  numero: number,
  link: string | null,
): string | null {
  return linkWhatsApp(telefone, saudacaoOS(numero, link));
}
