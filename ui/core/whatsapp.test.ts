import { describe, expect, it } from 'vitest';
import { linkWhatsApp } from './whatsapp';

describe('linkWhatsApp', () => {
  it.each([
    ['(11) 98888-7777', 'Olá! Tudo bem?', "https://wa.me/5511988887777?text=Ol%C3%A1!%20Tudo%20bem%3F"],
    ['11988887777', "a&b=c #1 (x)*'~", "https://wa.me/5511988887777?text=a%26b%3Dc%20%231%20(x)*'~"],
    ['5511988887777', 'x', 'https://wa.me/555511988887777?text=x'],
    ['(11) 9888-777', 'x', null],
    [null, 'x', null],
  ])('click-to-chat for %j', (telefone, texto, esperado) => {
    expect(linkWhatsApp(telefone, texto)).toBe(esperado);
  });
});
