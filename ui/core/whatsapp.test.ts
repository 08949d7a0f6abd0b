import { describe, expect, it } from 'vitest';
import { linkWhatsApp } from './whatsapp';

describe('linkWhatsApp', () => {
  it.each([
    ['(11) 98888-7777', 'Olá! Tudo bem?', "https://wa.me/5511988887777?text=Ol%C3%A1!%20Tudo%20bem%3F"],
    ['11988887777', "a&b=c #1 (x)*'~", "https://wa.me/5511988887777?text=a%26b%3Dc%20%231%20(x)*'~"],
    ['1133334444', 'x', 'https://wa.me/551133334444?text=x'],
    // Already carrying the country code: 13 and 12 digits starting with 55 go as they are.
    ['+55 (11) 98888-7777', 'x', 'https://wa.me/5511988887777?text=x'],
    ['551133334444', 'x', 'https://wa.me/551133334444?text=x'],
    // Area code 55 (Rio Grande do Sul) without the country code: 10 and 11 digits still get it.
    ['5533334444', 'x', 'https://wa.me/555533334444?text=x'],
    ['55999998888', 'x', 'https://wa.me/5555999998888?text=x'],
    // 12 or 13 digits that do not start with 55 are not a Brazilian number with its code.
    ['119888877770', 'x', 'https://wa.me/55119888877770?text=x'],
    ['(11) 9888-777', 'x', null],
    [null, 'x', null],
  ])('click-to-chat for %j', (telefone, texto, esperado) => {
    expect(linkWhatsApp(telefone, texto)).toBe(esperado);
  });
});
