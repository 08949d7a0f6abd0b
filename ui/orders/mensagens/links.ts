import { linkWhatsApp } from '../../core/whatsapp';
import { BASE_ACOMPANHAMENTO } from './enderecos';

/** The order's public tracking link; none when tracking is not published. */
export function linkAcompanhamento(
  token: string | null | undefined,
  base: string = BASE_ACOMPANHAMENTO,
): string | null {
  const raiz = base.trim().replace(/\/+$/, '');
  if (raiz === '' || !token) return null;
  return `${raiz}/os/${token}`;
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
